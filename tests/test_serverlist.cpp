/*
 * Drives the server list screen of a single location through real clicks and checks what the user
 * and the store are left with. A test fills the store and the fake service first, then lets Env
 * push the screen, since the stored keys are read shortly after opening. From there it finds rows
 * by name, presses their buttons, answers the dialog if one appears, and compares the stored keys,
 * the notices and the navigator's stack. Flags and ping grades arrive later, so those checks poll.
 */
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

#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

// The server list of one location, driven as a user does, with the ping stand-in for the
// grades and the recorded tunnel stop.
namespace {

using testhelpers::kAbsent;

// Each test builds its own Env, so store, fake service and screen stack start afresh for every
// table row.
struct Env : testhelpers::ServerScreensClient {
    // The key stays a QJsonValue because the screen tells the number 7 from the text "7". Service
    // id 77 is what a connection screen opened from here must later report.
    ServerListScreen* open(const QJsonArray& servers, const QJsonValue& key,
                           qint64 serviceId = 77) {
        auto* screen = new ServerListScreen(t->ctx, servers, key, serviceId);
        nav()->push(screen);
        // The stored keys are read once the store has been asked, on a zero-delay timer.
        testhelpers::runQueued();
        return screen;
    }
};

using testhelpers::rowNamed;
using testhelpers::shownNames;

// Location 7 with servers 5 and 6, and another location.
QJsonArray locationServers() {
    // Server 9 of location 8 stands between the two of location 7, so a screen that took a run of
    // neighbours instead of filtering by key would show a wrong row.
    return {fakeapi::server(5, 7, "Here", "here-1", "127.9.0.0"),
            fakeapi::server(9, 8, "Else", "else-1", "127.9.0.0"),
            fakeapi::server(6, 7, "Here", "here-2", "127.9.0.0")};
}

} // namespace

class TestServerList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectsByKeyAsReceived_data();
    void selectsByKeyAsReceived();
    void rowsShowNameAddressAndFlag();
    void labelRule_data();
    void labelRule();
    void pressRule_data();
    void pressRule();
    void gradesFromTheServerProbe();
    void backOpensFreshLocations();
};

// Three servers differ in the type of their location key: 1 and 3 carry the number 7, server 2 the
// text "7". The number therefore selects n-1 and n-2, the text just t-1, and 8 gives an empty
// list, not an error.
void TestServerList::selectsByKeyAsReceived_data() {
    QTest::addColumn<QJsonValue>("key");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("number") << QJsonValue(7) << QStringList{"n-1", "n-2"};
    QTest::newRow("text") << QJsonValue("7") << QStringList{"t-1"};
    QTest::newRow("no such key") << QJsonValue(8) << QStringList{};
}

void TestServerList::selectsByKeyAsReceived() {
    QFETCH(QJsonValue, key);
    QFETCH(QStringList, names);
    Env e;
    ServerListScreen* screen = e.open({fakeapi::server(1, 7, "N", "n-1", "127.9.0.0"),
                                       fakeapi::server(2, "7", "T", "t-1", "127.9.0.0"),
                                       fakeapi::server(3, 7, "N", "n-2", "127.9.0.0")},
                                      key);
    QCOMPARE(shownNames(screen->rowList()), names);
}

void TestServerList::rowsShowNameAddressAndFlag() {
    Env e;
    e.api.setAnswer("/flags/de.svg", fakeapi::svgPicture("#33aa77"));
    // The address has no scheme, so the screen has to supply one before the picture can load. The
    // port is asked of the running fake service.
    const QString flag = QStringLiteral("//127.0.0.1:%1/flags/de.svg").arg(e.api.port());
    ServerListScreen* screen =
        e.open({fakeapi::server(1, 7, "N", "flagged", "127.9.0.0", "Online", "Enabled", flag),
                fakeapi::server(2, 7, "N", "bare", "127.9.0.1", "Online", "Enabled", QString())},
               7);
    ServerRowList::Row* bare = rowNamed(screen->rowList(), "bare");
    QVERIFY(bare);
    QCOMPARE(bare->subtitle->text(), QStringLiteral("127.9.0.1"));
    // The expected picture is drawn at the row's own pixel ratio; with a fixed ratio the images
    // would differ on a scaled display.
    QCOMPARE(bare->flag->pixmap().toImage(),
             FlagLoader::noLocation(ServerRowList::flagSize, bare->devicePixelRatioF()).toImage());
    ServerRowList::Row* flagged = rowNamed(screen->rowList(), "flagged");
    // The flag comes over the network, hence the polling. One pixel in the fill colour is enough
    // to tell it from the no-location picture.
    QTRY_COMPARE(flagged->flag->pixmap().toImage().pixelColor(20, 20), QColor("#33aa77"));
    QCOMPARE(e.t->ctx.navigator->top()->findChild<HeaderBar*>()->title(),
             QStringLiteral("Servers List"));
}

// "Disconnect" needs isconnected to be 1 and serverid to be the row's own id. With 1 and 5, here-1
// (server 5) shows it and here-2 (server 6) does not; with 0 and 5 neither does.
void TestServerList::labelRule_data() {
    QTest::addColumn<int>("isconnected");
    QTest::addColumn<int>("serverid");
    QTest::addColumn<QStringList>("labels"); // here-1, here-2
    QTest::newRow("tunnel on here-1") << 1 << 5 << QStringList{"Disconnect", "Connect"};
    QTest::newRow("tunnel on another location") << 1 << 9 << QStringList{"Connect", "Connect"};
    QTest::newRow("picked, not up") << 0 << 5 << QStringList{"Connect", "Connect"};
    QTest::newRow("no tunnel") << kAbsent << 5 << QStringList{"Connect", "Connect"};
    QTest::newRow("nothing stored") << kAbsent << kAbsent << QStringList{"Connect", "Connect"};
}

void TestServerList::labelRule() {
    QFETCH(int, isconnected);
    QFETCH(int, serverid);
    QFETCH(QStringList, labels);
    Env e;
    // kAbsent leaves the key out of the store; it is not a value to be written.
    if (isconnected != kAbsent)
        e.store().set(Keys::isconnected, isconnected);
    if (serverid != kAbsent)
        e.store().set(Keys::serverid, serverid);
    ServerListScreen* screen = e.open(locationServers(), 7);
    QTRY_COMPARE(rowNamed(screen->rowList(), "here-1")->button->text(), labels[0]);
    QCOMPARE(rowNamed(screen->rowList(), "here-2")->button->text(), labels[1]);
    QCOMPARE(rowNamed(screen->rowList(), "here-1")->button->accessibleName(), labels[0]);
}

// An empty answer means that no dialog may appear. The columns after "answer" describe the state
// once the click, and the dialog if there was one, are done.
void TestServerList::pressRule_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("isconnected");
    QTest::addColumn<int>("serverid");
    QTest::addColumn<QString>("answer"); // "", "OK", "Cancel"
    QTest::addColumn<int>("stops");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("isconnectedAfter");
    QTest::addColumn<int>("serveridAfter");
    QTest::addColumn<int>("clickAfter");
    QTest::addColumn<QStringList>("notices");
    const QStringList none;
    const QStringList off{"Disconnected from VPN."};

    QTest::newRow("no tunnel: chosen at once, no stop")
        << "here-2" << kAbsent << 5 << "" << 0 << "ConnectionScreen" << 0 << 6 << 1 << none;
    // here-1 is server 5, the stored one. OK removes isconnected, keeps serverid 5 and sets no
    // click mark, so the user stays on the list.
    QTest::newRow("tunnel on this row: OK stops it and stays")
        << "here-1" << 1 << 5 << "OK" << 1 << "ServerListScreen" << kAbsent << 5 << kAbsent << off;
    // Two steps show in one row: the stop leaves its notice, then the choice writes 0, 6 and 1 and
    // opens the connection screen.
    QTest::newRow("tunnel elsewhere: OK stops it and chooses this one")
        << "here-2" << 1 << 5 << "OK" << 1 << "ConnectionScreen" << 0 << 6 << 1 << off;
    QTest::newRow("picked, not up: OK stops all the same")
        << "here-2" << 0 << 5 << "OK" << 1 << "ConnectionScreen" << 0 << 6 << 1 << off;
    // The locations screen differs here: with the same stored 0 and 5, an OK there chooses the
    // server without a stop.
    QTest::newRow("picked, not up, same row: stops and stays")
        << "here-1" << 0 << 5 << "OK" << 1 << "ServerListScreen" << kAbsent << 5 << kAbsent << off;
    QTest::newRow("Cancel changes nothing")
        << "here-2" << 1 << 5 << "Cancel" << 0 << "ServerListScreen" << 1 << 5 << kAbsent << none;
}

// Runs one press from stored state to end state. The click and the dialog's answer take effect at
// once, so the results are compared without waiting.
void TestServerList::pressRule() {
    QFETCH(QString, row);
    QFETCH(int, isconnected);
    QFETCH(int, serverid);
    QFETCH(QString, answer);
    QFETCH(int, stops);
    QFETCH(QString, top);
    QFETCH(int, isconnectedAfter);
    QFETCH(int, serveridAfter);
    QFETCH(int, clickAfter);
    QFETCH(QStringList, notices);
    Env e;
    if (isconnected != kAbsent)
        e.store().set(Keys::isconnected, isconnected);
    e.store().set(Keys::serverid, serverid);
    ServerListScreen* screen = e.open(locationServers(), 7, 77);
    // Taken after the list is open: the same depth later means it stayed, one more means a screen
    // was pushed above it.
    const int depth = int(e.nav()->screens().size());
    QTest::mouseClick(rowNamed(screen->rowList(), row)->button, Qt::LeftButton);
    ConfirmDialog* dialog = e.dialog();
    QCOMPARE(dialog != nullptr, !answer.isEmpty());
    if (dialog) {
        QCOMPARE(dialog->title(), QStringLiteral("Disconnect VPN"));
        QCOMPARE(dialog->text(),
                 QStringLiteral("Are you sure you want to disconnect currect connection?"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->acceptButton()->text(), QStringLiteral("OK"));
        QTest::mouseClick(answer == "OK" ? dialog->acceptButton() : dialog->cancelButton(),
                          Qt::LeftButton);
    }
    // Read straight after the click, before the event loop gives a new connection screen the
    // chance to act on these keys and change them.
    QCOMPARE(e.top(), top);
    QCOMPARE(e.intKey(Keys::isconnected), isconnectedAfter);
    QCOMPARE(e.intKey(Keys::serverid), serveridAfter);
    QCOMPARE(e.intKey(Keys::clickfromsever), clickAfter);
    QCOMPARE(e.t->notices, notices);
    // A stop is the tunnel's; what the user sees of it is the notice.
    QCOMPARE(e.t->notices.contains(QStringLiteral("Disconnected from VPN.")), stops > 0);
    if (top == "ConnectionScreen") {
        QCOMPARE(e.nav()->screens().size(), depth + 1);
        auto* detail = qobject_cast<ConnectionScreen*>(e.nav()->top());
        QVERIFY(detail->openedWithBareId());
        QCOMPARE(detail->argumentServiceId(), 77);
    } else {
        QCOMPARE(e.nav()->screens().size(), depth);
        // The Cancel row keeps isconnected at 1 but presses here-2, server 6, so its label is
        // still "Connect".
        const QString label = isconnectedAfter == 1 && row == "here-1" ? "Disconnect" : "Connect";
        QCOMPARE(rowNamed(screen->rowList(), row)->button->text(), label);
    }
}

// Host errors end as very good and a timed-out echo as poor. The locations screen grades these two
// the other way round, so the expectations must not be shared between the tests.
void TestServerList::gradesFromTheServerProbe() {
    Env e;
    ServerListScreen* screen = e.open({fakeapi::server(1, 7, "N", "fast", "127.9.0.50"),
                                       fakeapi::server(2, 7, "N", "medium", "127.9.3.0"),
                                       fakeapi::server(3, 7, "N", "timed out", "timeout.test"),
                                       fakeapi::server(4, 7, "N", "unreachable", "unreach.test"),
                                       fakeapi::server(5, 7, "N", "unknown host", "nosuch.test")},
                                      7);
    // The grade label keeps its resource path in a property, which lets the test compare paths,
    // not pixels.
    auto icon = [&](const QString& name) {
        return rowNamed(screen->rowList(), name)->grade->property("icon").toString();
    };
    // Has to come before any wait: medium's echo is slow, and until it arrives the row shows the
    // poor icon.
    QCOMPARE(icon("medium"), QStringLiteral(":/assets/poor.png"));
    QTRY_COMPARE(icon("fast"), QStringLiteral(":/assets/vgood.png"));
    // A host error grades empty here, shown as very good; a timed-out echo fails.
    QTRY_COMPARE(icon("unreachable"), QStringLiteral(":/assets/vgood.png"));
    QTRY_COMPARE(icon("unknown host"), QStringLiteral(":/assets/vgood.png"));
    QTRY_COMPARE(icon("medium"), QStringLiteral(":/assets/good.png"));
    QCOMPARE(icon("timed out"), QStringLiteral(":/assets/poor.png"));
}

void TestServerList::backOpensFreshLocations() {
    Env e;
    // Set before the click, because the locations screen that Back opens loads its own data.
    // Servers 5 and 6 share location 7 and server 9 has location 8, hence the two locations at the
    // end.
    e.api.setJson("/api/addon-modules/vantorix", fakeapi::serviceDetail(77, locationServers()));
    ServerListScreen* screen = e.open(locationServers(), 7);
    const int depth = int(e.nav()->screens().size());
    QTest::mouseClick(screen->findChild<HeaderBar*>()->backButton(), Qt::LeftButton);
    // Back pushes a new locations screen above the list; it does not return to an older one, so
    // the stack grows by one.
    QCOMPARE(e.nav()->screens().size(), depth + 1);
    auto* locations = qobject_cast<LocationsScreen*>(e.nav()->top());
    QVERIFY(locations);
    QVERIFY(e.api.waitForRequest("/api/addon-modules/vantorix"));
    QTRY_COMPARE(locations->shownCount(), 2);
}

// Screens are widgets and need the QApplication that this macro creates, unlike the guiless test
// of the rules.
QTEST_MAIN(TestServerList)
#include "test_serverlist.moc"
