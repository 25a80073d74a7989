#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/serverscreens.h"
#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "platform/pingfacility.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/locationsscreen.h"
#include "ui/screens/serverlistscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/confirmdialog.h"
#include "ui/widgets/flagloader.h"
#include "ui/widgets/header.h"
#include "ui/widgets/noticebar.h"
#include "ui/widgets/spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

// The locations screen against the fake account service, with the ping stand-in for the
// grades and the recorded tunnel stop, driven as a user does.
namespace {

using testhelpers::childProcesses;
using testhelpers::kAbsent;

const QString kDetailPath = QStringLiteral("/api/addon-modules/vantorix");

// Works on a copy, so the caller's object keeps its value. An undefined value removes the key,
// whereas a JSON null is inserted as null.
QJsonObject withKey(QJsonObject o, const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}

// serve() has to run before open(), or the screen's request meets a service that has no answer for
// it yet.
struct Env : testhelpers::ServerScreensClient {
    QString flag(const QString& name) const {
        return QStringLiteral("//127.0.0.1:%1/flags/%2").arg(api.port()).arg(name);
    }
    void serve(const QJsonArray& servers, int serviceId = 77) {
        api.setJson(kDetailPath, fakeapi::serviceDetail(serviceId, servers));
    }
    // Returns while the request is still on its way; tests of the loading state use this one.
    LocationsScreen* open() {
        auto* screen = new LocationsScreen(t->ctx);
        nav()->push(screen);
        return screen;
    }
    // Gives nullptr when loading does not end in time. QVERIFY cannot be used here, as it returns
    // without a value, so callers check the pointer themselves.
    LocationsScreen* openLoaded() {
        LocationsScreen* screen = open();
        // Both conditions count: the request alone does not mean its answer has been taken in, and
        // a screen that is not loading does not prove that the service was asked.
        if (!QTest::qWaitFor([&] { return api.count(kDetailPath) > 0 && !screen->isLoading(); }))
            return nullptr;
        return screen;
    }
};

using testhelpers::rowNamed;
using testhelpers::shownNames;

// Draws the placeholder at the label's own pixel ratio, so that the image comparison also holds on
// scaled displays.
bool showsNoLocation(const QLabel* label) {
    return label->pixmap().toImage() ==
           FlagLoader::noLocation(ServerRowList::flagSize, label->devicePixelRatioF()).toImage();
}

// Locations for the label and press rules: "Solo" with server 5, "Pair" with 6 and 7.
QJsonArray ruleServers() {
    return {fakeapi::server(5, 1, "Solo", "solo-1", "127.9.0.0"),
            fakeapi::server(6, 2, "Pair", "pair-1", "127.9.0.0"),
            fakeapi::server(7, 2, "Pair", "pair-2", "127.9.0.0")};
}

} // namespace

class TestServers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestsTheStoredServiceAndListsItsLocations();
    void labelRule_data();
    void labelRule();
    void pressRule_data();
    void pressRule();
    void search_data();
    void search();
    void typingAndClearingTheField();
    void gradesFromTheLocationProbe();
    void keystrokesKeepProbesOfRowsThatStay();
    void coveredScreenStopsProbing();
    void unreadableAnswerKeepsProgressAndMenu();
    void answersWithoutLocations_data();
    void answersWithoutLocations();
    void backNavigation_data();
    void backNavigation();
    void choiceIsStoredBeforeConnectionScreenOpens();
    void connectionScreenSwitchesToTheChoice();
    void keyboardWalksSearchAndRows();
    void hundredsOfLocationsUseFewRows();
};

void TestServers::requestsTheStoredServiceAndListsItsLocations() {
    Env e;
    e.api.setAnswer("/flags/de.svg", fakeapi::svgPicture("#33aa77"));
    const QString flag = e.flag("de.svg");
    // Seven servers make four locations. Servers 1 and 3 share the key "de", and the first one
    // gives the name, "Germany". The number 7 and the text "7" stay apart. Server 8 is dropped for
    // its lower-case "online" and server 9 for "Disabled", while server 3 with no such value is
    // kept. Server 10 has a number as its name, shown as "42".
    e.serve(
        {fakeapi::server(1, "de", "Germany", "de-1", "127.9.0.0", "Online", "Enabled", flag),
         fakeapi::server(2, 7, "Seven number", "n-1", "127.9.0.0", "Online", "Enabled", flag),
         fakeapi::server(3, "de", "Other name", "de-2", "127.9.0.0", "Online", QString(), flag),
         fakeapi::server(4, "7", "Seven text", "t-1", "127.9.0.0", "Online", "Enabled", QString()),
         fakeapi::server(8, 12, "Offline", "o-1", "127.9.0.0", "online"),
         fakeapi::server(9, 13, "Disabled", "x-1", "127.9.0.0", "Online", "Disabled"),
         withKey(fakeapi::server(10, 42, "", "num-1", "127.9.0.0"), "server_group_name", 42)},
        77);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    const RecordedRequest r = e.api.lastRequest(kDetailPath);
    QCOMPARE(r.queryValue("action"), QStringLiteral("getservice"));
    QCOMPARE(r.queryValue("serviceid"), QStringLiteral("42"));
    QCOMPARE(r.queryValue("userid"), QStringLiteral("9"));
    QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
    QVERIFY(!r.header("accept").contains("application/json"));
    // The request asked for service 42, but the screen takes its id from the answer, 77, and hands
    // that on to the screens it opens.
    QCOMPARE(screen->serviceId(), 77);

    ServerRowList* list = screen->rowList();
    QCOMPARE(shownNames(list),
             QStringList({"Germany", "Seven number", "Seven text", QStringLiteral("42")}));
    // Counts the servers in the location, here 1 and 3. The wording stays the same for a single
    // server, as the next check shows.
    QCOMPARE(rowNamed(list, "Germany")->subtitle->text(), QStringLiteral("2 Locations"));
    QCOMPARE(rowNamed(list, "Seven text")->subtitle->text(), QStringLiteral("1 Locations"));
    // The first server of "Seven text" has no flag: the no-location picture, for good.
    QVERIFY(showsNoLocation(rowNamed(list, "Seven text")->flag));
    // Polled, since the picture is fetched after the row is drawn.
    QTRY_VERIFY(!showsNoLocation(rowNamed(list, "Germany")->flag));
    // "Germany" and "Seven number" name the same picture, yet it is fetched once and shared.
    QCOMPARE(e.api.count("/flags/de.svg"), 1);
}

// "Disconnect" takes three things: the location has one server, isconnected is 1, and serverid is
// that server. "Pair" stays at "Connect" with the tunnel on server 6, because its button leads to
// a list and not to a server.
void TestServers::labelRule_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("isconnected");
    QTest::addColumn<int>("serverid");
    QTest::addColumn<QString>("label");
    QTest::newRow("tunnel on the only server") << "Solo" << 1 << 5 << "Disconnect";
    QTest::newRow("tunnel elsewhere") << "Solo" << 1 << 6 << "Connect";
    QTest::newRow("server picked, not up") << "Solo" << 0 << 5 << "Connect";
    QTest::newRow("no tunnel") << "Solo" << kAbsent << 5 << "Connect";
    QTest::newRow("no server stored") << "Solo" << 1 << kAbsent << "Connect";
    QTest::newRow("tunnel on one of two servers") << "Pair" << 1 << 6 << "Connect";
}

// The keys are stored before the screen opens, and the label is read once after loading, so the
// first drawing of the row must already be right.
void TestServers::labelRule() {
    QFETCH(QString, location);
    QFETCH(int, isconnected);
    QFETCH(int, serverid);
    QFETCH(QString, label);
    Env e;
    if (isconnected != kAbsent)
        e.store().set(Keys::isconnected, isconnected);
    if (serverid != kAbsent)
        e.store().set(Keys::serverid, serverid);
    e.serve(ruleServers());
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    ServerRowList::Row* row = rowNamed(screen->rowList(), location);
    QVERIFY(row);
    QCOMPARE(row->button->text(), label);
    QCOMPARE(row->button->accessibleName(), label);
}

// An empty answer means that no dialog may appear. The last columns give the state right after the
// click and the answer; kAbsent there means the key must be missing.
void TestServers::pressRule_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("isconnected"); // stored before the screen opens
    QTest::addColumn<int>("serverid");
    QTest::addColumn<QString>("answer"); // "", "OK", "Cancel", "beside"
    QTest::addColumn<int>("stops");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("isconnectedAfter");
    QTest::addColumn<int>("serveridAfter");
    QTest::addColumn<int>("clickAfter");
    QTest::addColumn<QString>("notice");

    // With more than one server there is nothing to confirm yet, so even isconnected 1 brings no
    // question and the keys stay as they were.
    QTest::newRow("two servers: their list, even with the tunnel on one")
        << "Pair" << 1 << 6 << "" << 0 << "ServerListScreen" << 1 << 6 << kAbsent << "";
    QTest::newRow("one server, no tunnel: chosen at once")
        << "Solo" << kAbsent << 6 << "" << 0 << "ConnectionScreen" << 0 << 5 << 1 << "";
    QTest::newRow("one server, picked but not up: asks, OK chooses")
        << "Solo" << 0 << 5 << "OK" << 0 << "ConnectionScreen" << 0 << 5 << 1 << "";
    // OK stops nothing on this screen when another server is chosen: no notice, and the keys
    // become 0, 5 and 1. Ending the old tunnel is left to the connection screen.
    QTest::newRow("one server, tunnel elsewhere: asks, OK chooses")
        << "Solo" << 1 << 6 << "OK" << 0 << "ConnectionScreen" << 0 << 5 << 1 << "";
    // The stored server 5 is the one in "Solo", so OK ends the tunnel, removes isconnected and
    // keeps serverid; no connection screen opens.
    QTest::newRow("one server, tunnel on it: OK disconnects")
        << "Solo" << 1 << 5 << "OK" << 1 << "LocationsScreen" << kAbsent << 5 << kAbsent
        << "Disconnected from VPN.";
    QTest::newRow("Cancel changes nothing")
        << "Solo" << 1 << 5 << "Cancel" << 0 << "LocationsScreen" << 1 << 5 << kAbsent << "";
    QTest::newRow("a click beside the dialog cancels")
        << "Solo" << 0 << 5 << "beside" << 0 << "LocationsScreen" << 0 << 5 << kAbsent << "";
}

// Follows one press from the stored keys to the resulting screen, then checks what that screen was
// opened with.
void TestServers::pressRule() {
    QFETCH(QString, location);
    QFETCH(int, isconnected);
    QFETCH(int, serverid);
    QFETCH(QString, answer);
    QFETCH(int, stops);
    QFETCH(QString, top);
    QFETCH(int, isconnectedAfter);
    QFETCH(int, serveridAfter);
    QFETCH(int, clickAfter);
    QFETCH(QString, notice);
    Env e;
    if (isconnected != kAbsent)
        e.store().set(Keys::isconnected, isconnected);
    e.store().set(Keys::serverid, serverid);
    e.serve(ruleServers(), 77);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    // Counted with the locations screen on top, so it tells a replaced screen (same depth) from
    // one pushed above (one more).
    const int depth = int(e.nav()->screens().size());
    QTest::mouseClick(rowNamed(screen->rowList(), location)->button, Qt::LeftButton);
    ConfirmDialog* dialog = e.dialog();
    // Checked in both directions: a missing question fails, and so does one that the table does
    // not expect.
    QCOMPARE(dialog != nullptr, !answer.isEmpty());
    if (dialog) {
        QCOMPARE(dialog->title(), QStringLiteral("Disconnect VPN"));
        QCOMPARE(dialog->text(),
                 QStringLiteral("Are you sure want to disconnect currect connection?"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->acceptButton()->text(), QStringLiteral("OK"));
        if (answer == "OK")
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        else if (answer == "Cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            dialog->clickOutside();
    }
    // Checked at once: the connection screen does its own work once the loop runs.
    // A stop is the tunnel's; what the user sees of it is the notice.
    QCOMPARE(e.t->notices.contains(QStringLiteral("Disconnected from VPN.")), stops > 0);
    QCOMPARE(e.top(), top);
    QCOMPARE(e.intKey(Keys::isconnected), isconnectedAfter);
    QCOMPARE(e.intKey(Keys::serverid), serveridAfter);
    QCOMPARE(e.intKey(Keys::clickfromsever), clickAfter);
    QCOMPARE(e.t->notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    if (top == "LocationsScreen") {
        QCOMPARE(e.nav()->screens().size(), depth);
        // The rows that end here press "Solo" with serverid 5, so isconnected alone decides the
        // label: "Disconnect" after Cancel at 1, "Connect" after the stop or at 0.
        const QString label = isconnectedAfter == 1 ? "Disconnect" : "Connect";
        QCOMPARE(rowNamed(screen->rowList(), location)->button->text(), label);
    } else if (top == "ServerListScreen") {
        // The list takes this screen's place.
        QCOMPARE(e.nav()->screens().size(), depth);
        // From here on only the list is looked at, since the locations screen has left the stack.
        auto* list = qobject_cast<ServerListScreen*>(e.nav()->top());
        QCOMPARE(list->serviceId(), 77);
        QCOMPARE(shownNames(list->rowList()), QStringList({"pair-1", "pair-2"}));
    } else {
        // The connection screen opens above, for the bare service id.
        QCOMPARE(e.nav()->screens().size(), depth + 1);
        auto* detail = qobject_cast<ConnectionScreen*>(e.nav()->top());
        QVERIFY(detail->openedWithBareId());
        QCOMPARE(detail->argumentServiceId(), 77);
    }
}

namespace {
QJsonArray searchServers() {
    QJsonObject tokyo = fakeapi::server(3, 3, "", "Tokyo-East", "127.9.0.0");
    tokyo.insert("server_group_name", 42);
    tokyo.insert("server_ipv4", "172.16.0.9");
    return {
        withKey(fakeapi::server(1, 1, "paris", "Paris 1", "127.9.0.0"), "server_ipv4", "10.1.2.3"),
        withKey(fakeapi::server(2, 2, "Berlin", "de-fra", "127.9.0.0"), "server_ipv4",
                "192.168.77.5"),
        tokyo};
}
} // namespace

// Matching ignores case and looks for the text anywhere in the location name, server name or IPv4
// address: "168.77" lies inside 192.168.77.5. Blanks count, so " paris" finds neither "paris" nor
// "Paris 1". An empty text shows the whole list.
void TestServers::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("upper case finds lower case") << "PARIS" << QStringList{"paris"};
    QTest::newRow("part of a name") << "erl" << QStringList{"Berlin"};
    QTest::newRow("part of an IPv4 address") << "168.77" << QStringList{"Berlin"};
    QTest::newRow("a server's name") << "tokyo" << QStringList{"42"};
    QTest::newRow("a number as location name") << "42" << QStringList{"42"};
    QTest::newRow("part of every address") << "." << QStringList{"paris", "Berlin", "42"};
    QTest::newRow("not trimmed") << " paris" << QStringList{};
    QTest::newRow("no match") << "zzz" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{"paris", "Berlin", "42"};
}

void TestServers::search() {
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    Env e;
    e.serve(searchServers());
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    auto* field = screen->findChild<QLineEdit*>();
    QCOMPARE(field->accessibleName(), QStringLiteral("Search server"));
    QCOMPARE(field->placeholderText(), QStringLiteral("Search server"));
    // The rows are compared right after this call, so filtering must happen within the text change
    // and not on a delay.
    field->setText(text);
    QCOMPARE(shownNames(screen->rowList()), names);
    QLabel* none = nullptr;
    for (QLabel* l : screen->findChildren<QLabel*>())
        if (l->text() == QLatin1String("No Servers Found"))
            none = l;
    QVERIFY(none);
    // The message must be hidden as well as shown: it is visible exactly when the expected list is
    // empty.
    QCOMPARE(none->isVisible(), names.isEmpty());
}

void TestServers::typingAndClearingTheField() {
    Env e;
    e.serve(searchServers());
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    auto* field = screen->findChild<QLineEdit*>();
    QTest::keyClicks(field, "BER");
    QCOMPARE(shownNames(screen->rowList()), QStringList{"Berlin"});
    QTest::keyClicks(field, "x");
    QCOMPARE(shownNames(screen->rowList()), QStringList{});
    // Four presses clear the three letters of "BER" and the "x", and the whole list has to come
    // back in its first order.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(shownNames(screen->rowList()), QStringList({"paris", "Berlin", "42"}));
}

// Each location has its own address, so a row's icon can be traced to one probe. "-c 3" looks like
// an option for a command line; it has to be treated as a host like the others and fail as
// "unknown" does.
void TestServers::gradesFromTheLocationProbe() {
    Env e;
    e.serve({fakeapi::server(1, 1, "fast", "a", "127.9.0.50"),
             fakeapi::server(2, 2, "medium", "b", "127.9.3.0"),
             fakeapi::server(4, 4, "silent", "d", "timeout.test"),
             fakeapi::server(5, 5, "unknown", "e", "nosuch.test"),
             fakeapi::server(6, 6, "not an address", "f", "-c 3")});
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    auto icon = [&](const QString& name) {
        return rowNamed(screen->rowList(), name)->grade->property("icon").toString();
    };
    // Until its probe answers, a row shows the poor grade.
    QCOMPARE(icon("medium"), QStringLiteral(":/assets/poor.png"));
    QTRY_COMPARE(icon("fast"), QStringLiteral(":/assets/vgood.png"));
    QTRY_COMPARE(icon("medium"), QStringLiteral(":/assets/good.png"));
    // A timed-out echo grades empty, shown as very good; a host error fails the probe.
    QTRY_COMPARE(icon("silent"), QStringLiteral(":/assets/vgood.png"));
    // The failures ended long before the 300 ms echo came.
    QCOMPARE(icon("unknown"), QStringLiteral(":/assets/poor.png"));
    QCOMPARE(icon("not an address"), QStringLiteral(":/assets/poor.png"));
    // One entry for each of the five addresses: the failing ones were probed too, not left out.
    QCOMPARE(e.ping.started.size(), 5);
}

void TestServers::keystrokesKeepProbesOfRowsThatStay() {
    Env e;
    e.serve({fakeapi::server(1, 1, "Alpha", "a", "127.9.0.10"),
             fakeapi::server(2, 2, "Alpine", "b", "127.9.2.50"),
             fakeapi::server(3, 3, "Bravo", "c", "127.9.0.30")});
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    // A filtered-out row has no widget to ask, so its icon reads as an empty string.
    auto icon = [&](const QString& name) {
        ServerRowList::Row* row = rowNamed(screen->rowList(), name);
        return row ? row->grade->property("icon").toString() : QString();
    };
    // The first probes must be finished before typing starts; otherwise the counts below could not
    // tell a kept probe from a restarted one.
    QTRY_COMPARE(icon("Alpha"), QStringLiteral(":/assets/vgood.png"));
    QTRY_COMPARE(icon("Alpine"), QStringLiteral(":/assets/good.png"));
    QTRY_COMPARE(icon("Bravo"), QStringLiteral(":/assets/vgood.png"));
    auto* field = screen->findChild<QLineEdit*>();
    // Hides Bravo alone. Once the text is gone, Bravo's address has been started twice and the
    // other two once.
    QTest::keyClicks(field, "alp");
    QCOMPARE(shownNames(screen->rowList()), QStringList({"Alpha", "Alpine"}));
    // Rows that stay keep their grade and start no new ping.
    QCOMPARE(icon("Alpine"), QStringLiteral(":/assets/good.png"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    // The row that came back keeps its last icon while it is probed again.
    QCOMPARE(icon("Bravo"), QStringLiteral(":/assets/vgood.png"));
    QTRY_COMPARE(e.ping.started.value("127.9.0.30"), 2);
    QCOMPARE(e.ping.started.value("127.9.0.10"), 1);
    QCOMPARE(e.ping.started.value("127.9.2.50"), 1);
}

void TestServers::coveredScreenStopsProbing() {
    Env e;
    e.serve({fakeapi::server(1, 1, "medium", "a", "127.9.3.0")});
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    // The probe has to be running before the screen is covered, or there would be nothing to stop.
    QTRY_COMPARE(e.ping.started.value("127.9.3.0"), 1);
    auto* cover = new Screen(e.t->ctx);
    e.nav()->push(cover);
    // The probe's tool has ended, stopped or at the end of its run, and what it printed
    // has been read: had the probe gone on, its 300 ms echo would have been graded.
    QTRY_COMPARE(childProcesses(), 0);
    // Lets work that was queued when the process ended run first, so that a late grade would show
    // up in the next check.
    testhelpers::runQueued();
    ServerRowList::Row* row = rowNamed(screen->rowList(), "medium");
    QCOMPARE(row->grade->property("icon").toString(), QStringLiteral(":/assets/poor.png"));
    // Uncovering starts the probe anew. The good icon therefore comes from the second run, which
    // the count of 2 confirms.
    e.nav()->pop(cover);
    QTRY_COMPARE(row->grade->property("icon").toString(), QStringLiteral(":/assets/good.png"));
    QCOMPARE(e.ping.started.value("127.9.3.0"), 2);
}

void TestServers::unreadableAnswerKeepsProgressAndMenu() {
    Env e;
    e.api.setAnswer(kDetailPath, fakeapi::raw("<html>Bad gateway</html>", "text/html", 502));
    // Must watch before the screen opens, or the answer could go by unseen. The test needs this
    // signal because the screen itself shows no change.
    testhelpers::AnswerWatch taken(e.t->ctx.network);
    // open() and not openLoaded(): loading never ends with this answer, so the latter would run
    // into its timeout and give nullptr.
    LocationsScreen* screen = e.open();
    QVERIFY(e.api.waitForRequest(kDetailPath));
    // The screen has had its unreadable answer.
    QVERIFY(taken.waitFor(kDetailPath));
    testhelpers::runQueued();
    // An answer that cannot be read is not a failure message: no notice, and the spinner keeps
    // turning. The header menu is then the user's way to try again.
    QVERIFY(screen->isLoading());
    QVERIFY(screen->findChild<Spinner*>()->isVisible());
    QVERIFY(e.t->notices.isEmpty());
    // "Refresh Servers" from the header menu stacks a second locations screen.
    QToolButton* menuButton = nullptr;
    for (QToolButton* b : screen->findChildren<QToolButton*>())
        if (b->accessibleName() == QLatin1String("Menu"))
            menuButton = b;
    QTest::mouseClick(menuButton, Qt::LeftButton);
    auto* menu = menuButton->findChild<QMenu*>();
    QTRY_VERIFY(menu->isVisible());
    QAction* refresh = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Refresh Servers"))
            refresh = a;
    QVERIFY(refresh);
    refresh->trigger();
    // trigger() runs the action without closing the menu as a user's click would, so the menu is
    // hidden by hand.
    menu->hide();
    QVERIFY(e.dialog());
    QCOMPARE(e.dialog()->title(), QStringLiteral("Refresh Servers"));
    // Replaced only now: the first screen has already had the bad answer, and the second will ask
    // after OK.
    e.serve(ruleServers());
    QTest::mouseClick(e.dialog()->acceptButton(), Qt::LeftButton);
    // The screen below, the stuck locations screen and the new one on top.
    QCOMPARE(e.nav()->screens().size(), 3);
    auto* second = qobject_cast<LocationsScreen*>(e.nav()->top());
    QVERIFY(second && second != screen);
    QTRY_COMPARE(second->shownCount(), 2);
}

// These answers can be read, so loading ends even though there is nothing to list. Just the
// failure carries a message for the user; an empty result is told by the label alone.
void TestServers::answersWithoutLocations_data() {
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("failure") << fakeapi::fail("Service not found")
                             << QStringList{"Service not found"};
    QTest::newRow("every server unusable")
        << fakeapi::serviceDetail(77, {fakeapi::server(1, 1, "x", "x", "127.9.0.0", "Offline")})
        << QStringList{};
    QTest::newRow("no servers at all") << fakeapi::serviceDetail(77, {}) << QStringList{};
}

void TestServers::answersWithoutLocations() {
    QFETCH(QJsonObject, body);
    QFETCH(QStringList, notices);
    Env e;
    e.api.setJson(kDetailPath, body);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    // An empty expected list matches at once; the polling is for the failure's notice.
    QTRY_COMPARE(e.t->notices, notices);
    QVERIFY(screen->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(screen->shownCount(), 0);
    bool noneShown = false;
    for (QLabel* l : screen->findChildren<QLabel*>())
        noneShown |= l->text() == QLatin1String("No Servers Found") && l->isVisible();
    QVERIFY(noneShown);
}

void TestServers::backNavigation_data() {
    QTest::addColumn<bool>("loaded");
    QTest::newRow("while loading: back to the screen below") << false;
    QTest::newRow("loaded: the connection screen of the service") << true;
}

void TestServers::backNavigation() {
    QFETCH(bool, loaded);
    Env e;
    CannedAnswer answer = fakeapi::json(fakeapi::fail("late"));
    // Holds the answer back so that Back is pressed while the request is still open.
    answer.delayMs = 300;
    if (loaded)
        e.serve(ruleServers(), 77);
    else
        e.api.setAnswer(kDetailPath, answer);
    testhelpers::AnswerWatch taken(e.t->ctx.network);
    LocationsScreen* screen = loaded ? e.openLoaded() : e.open();
    QVERIFY(screen);
    // Without a request already sent there would be no late answer to test in the unloaded case.
    QVERIFY(e.api.waitForRequest(kDetailPath));
    QCOMPARE(screen->isLoading(), !loaded);
    // Turns null when the screen is deleted, which the last check needs; the plain pointer would
    // give no sign of it.
    QPointer<LocationsScreen> guard(screen);
    QTest::mouseClick(screen->findChild<HeaderBar*>()->backButton(), Qt::LeftButton);
    if (loaded) {
        // The connection screen takes the place of the locations screen, leaving it and the screen
        // below.
        QCOMPARE(e.nav()->screens().size(), 2);
        auto* detail = qobject_cast<ConnectionScreen*>(e.nav()->top());
        QVERIFY(detail && detail->openedWithBareId());
        QCOMPARE(detail->argumentServiceId(), 77);
    } else {
        QCOMPARE(e.nav()->screens(), QList<Screen*>{e.below});
        // The late answer finds the screen gone and changes nothing.
        QVERIFY(taken.waitFor(kDetailPath));
        testhelpers::runQueued();
        QVERIFY(e.t->notices.isEmpty());
    }
    // Both ways of going back must delete the screen. It may happen after the click has returned,
    // so it is polled.
    QTRY_VERIFY(!guard);
}

void TestServers::choiceIsStoredBeforeConnectionScreenOpens() {
    Env e;
    e.serve(ruleServers(), 77);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    QList<qint64> seen;
    // Takes the keys at the moment the new screen comes to the top. Reading them after the click
    // could not tell a value stored in time from one stored too late.
    connect(e.nav(), &Navigator::topChanged, this, [&](Screen* top) {
        if (qobject_cast<ConnectionScreen*>(top))
            seen = {e.intKey(Keys::clickfromsever), e.intKey(Keys::isconnected),
                    e.intKey(Keys::serverid)};
    });
    QTest::mouseClick(rowNamed(screen->rowList(), "Solo")->button, Qt::LeftButton);
    // In the order read above: click mark 1, isconnected 0, server 5. Had the connection screen
    // never come up, the list would be empty and the comparison would fail.
    QCOMPARE(seen, (QList<qint64>{1, 0, 5}));
}

void TestServers::connectionScreenSwitchesToTheChoice() {
    Env e;
    // The OpenVPN stand-in in the install's data/bin records how it was started and ends.
    const QString log = e.t->dir.filePath(QStringLiteral("openvpn.log"));
    QVERIFY(testhelpers::installOpenVpnStandIn(e.t->ctx.installDir));
    // Set before the click, since a started process inherits the environment as it is at that
    // time.
    qputenv("TOLVARA_OPENVPN_STANDIN_LOG", log.toLocal8Bit());
    const auto unset = qScopeGuard([&e] {
        qunsetenv("TOLVARA_OPENVPN_STANDIN_LOG");
        testhelpers::endStandIns(e.t->ctx.installDir);
    });
    // A server other than the chosen one. With isconnected not set, the press brings no question
    // and chooses at once.
    e.store().set(Keys::serverid, 9);
    QJsonArray servers = ruleServers();
    // Just the server in "Solo" gets this configuration, so finding its remote line later proves
    // that the chosen server was used.
    servers[0] = withKey(servers[0].toObject(), "ovpn", "client\nremote solo.test 1194\n");
    e.serve(servers, 77);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    QTest::mouseClick(rowNamed(screen->rowList(), "Solo")->button, Qt::LeftButton);
    QCOMPARE(e.top(), QStringLiteral("ConnectionScreen"));
    // The connection screen takes the stored choice as a switch: it stops the tunnel,
    // waits, and starts OpenVPN with the chosen server's configuration.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    // Named after the service id 77, not after the chosen server 5.
    QFile config(e.t->ctx.tempDir + QStringLiteral("/77.ovpn"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("remote solo.test 1194"));
    // The mark is removed once the switch has been taken up, so the same choice does not count
    // again.
    QTRY_VERIFY(!e.store().contains(Keys::clickfromsever));
}

void TestServers::keyboardWalksSearchAndRows() {
    Env e;
    e.serve(ruleServers(), 77);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    e.t->window().activateWindow();
    // activateWindow() is merely a request to the window system; focus checks before the window is
    // active would be unreliable.
    QVERIFY(QTest::qWaitForWindowActive(&e.t->window()));
    auto* field = screen->findChild<QLineEdit*>();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rowNamed(screen->rowList(), "Solo")->button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rowNamed(screen->rowList(), "Pair")->button);
    // Qt reports Shift+Tab as Key_Backtab with the shift modifier, so a plain Tab with shift would
    // not stand for the real key press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rowNamed(screen->rowList(), "Solo")->button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), field);
    // Enter presses the focused button: the one-server location is chosen.
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(e.top(), QStringLiteral("ConnectionScreen"));
    QCOMPARE(e.intKey(Keys::serverid), 5);
}

void TestServers::hundredsOfLocationsUseFewRows() {
    Env e;
    QJsonArray servers;
    // i % 300 gives every location two servers: "Location 39" gets i = 39 and 339, ids 40 and 340.
    // One shared address lets a single ping count cover all rows.
    for (int i = 0; i < 600; ++i)
        servers.append(fakeapi::server(i + 1, i % 300, QStringLiteral("Location %1").arg(i % 300),
                                       QStringLiteral("s%1").arg(i), "127.9.0.0"));
    e.serve(servers);
    LocationsScreen* screen = e.openLoaded();
    QVERIFY(screen);
    e.t->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.t->window()));
    QCOMPARE(screen->shownCount(), 300);
    // Counts the row widgets that exist, not the locations. It must stay far below 300, as rows
    // are made for the visible part of the list.
    const auto rowWidgets = [&] {
        return screen->findChildren<QFrame*>(QStringLiteral("serverRow")).size();
    };
    QVERIFY2(rowWidgets() < 30, qPrintable(QString::number(rowWidgets())));
    // Probes run for the rows in view only.
    QVERIFY(e.ping.started.value("127.9.0.0") < 30);
    // Tab walks on past the rows in view, scrolling them in.
    auto* field = screen->findChild<QLineEdit*>();
    field->setFocus(Qt::TabFocusReason);
    // The first Tab goes from the field to "Location 0", so the fortieth lands on "Location 39".
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ServerRowList::Row* fortieth = rowNamed(screen->rowList(), "Location 39");
    QVERIFY(fortieth);
    QCOMPARE(QApplication::focusWidget(), fortieth->button);
    const QWidget* viewport = screen->rowList()->viewport();
    // Measured within the viewport: top edge not above it and bottom edge not below it, so a
    // focused row that is half hidden fails.
    const int y = fortieth->mapTo(viewport, QPoint(0, 0)).y();
    QVERIFY(y >= 0 && y + fortieth->height() <= viewport->height());
    // Positions count from 0, so 299 is the last row. Jumping there must not add to the number of
    // row widgets either.
    screen->rowList()->scrollToPosition(299);
    QVERIFY(rowNamed(screen->rowList(), "Location 299"));
    QVERIFY(rowWidgets() < 30);
    // A keystroke filters all 300 and shows the match at once.
    QTest::keyClicks(field, "location 123");
    QCOMPARE(shownNames(screen->rowList()), QStringList{"Location 123"});
}

QTEST_MAIN(TestServers)
#include "test_servers.moc"
