// The connection screen as a user meets it: real widgets offscreen, the fake account
// service on loopback, and the OpenVPN stand-in, which speaks the management interface,
// where the client's tunnel must run one.

#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/serverchoice.h"
#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/tunnelhelpers.h"
#include "fixtures/waits.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/shell/trayicon.h"
#include "ui/widgets/circularborderpainter.h"
#include "ui/widgets/connectbutton.h"
#include "ui/widgets/noticebar.h"
#include "ui/widgets/spinner.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <csignal>
#include <numbers>

using fakeapi::serviceDetail;
using fakeapi::twoServers;

namespace {

using testhelpers::credentialsGiven;
using testhelpers::endStandIns;
using testhelpers::OurOpenVpn;
using testhelpers::readFile;
using testhelpers::running;
using testhelpers::standInStarts;
using testhelpers::writeFile;

const QString detailPath = QStringLiteral("/api/addon-modules/vantorix");
const QString limitNotice =
    QStringLiteral("Max connection reached. Contact support for more info.");
const QString connectedNotice = QStringLiteral("Connected to VPN.");
const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");

// One client window with the fake service and the stand-in OpenVPN (which waits to be
// ended once started, unless a test gives it a script of its own).
struct Client {
    FakeAccountApi api;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<testhelpers::StandInScript> standIn;

    explicit Client(const QJsonObject& detail = serviceDetail(42, twoServers())) {
        api.listen();
        api.setJson(detailPath, detail);
        t = std::make_unique<TestContext>(api.baseUrl());
        t->ctx.timings.noticeMs = 50;
        t->ctx.timings.managementRetryMs = 10;
        t->ctx.timings.processPollMs = 20;
        testhelpers::installOpenVpnStandIn(t->ctx.installDir);
        standIn = std::make_unique<testhelpers::StandInScript>(t->dir.path());
        t->window();
        testhelpers::storeSession(t->openStore());
    }
    ~Client() { endStandIns(t->ctx.installDir); }
    ConnectionScreen* open(ConnectionScreen* screen) {
        t->ctx.navigator->push(screen);
        return screen;
    }
    ConnectionScreen* openBare() { return open(new ConnectionScreen(t->ctx, qint64(42))); }
    ConnectionScreen* openRecord() {
        return open(new ConnectionScreen(t->ctx, fakeapi::serviceRecord(42)));
    }
    bool launched() const { return standIn->launched(); }
    // Opens the service's screen, connects with its button and waits until the tunnel is
    // up; the stand-in then waits to be ended.
    ConnectionScreen*
    connected(const QByteArray& script = "Initialization Sequence Completed\n@hang\n") {
        standIn->set(script);
        ConnectionScreen* s = openRecord();
        if (!QTest::qWaitFor([s] { return testhelpers::loaded(s); }, 5000))
            return nullptr;
        QTest::mouseClick(testhelpers::connectButton(s), Qt::LeftButton);
        if (!QTest::qWaitFor([s] { return s->tunnel().connected(); }, 5000))
            return nullptr;
        return s;
    }
};

QAbstractButton* button(QWidget* screen, const char* name) {
    return screen->findChild<QAbstractButton*>(QLatin1String(name));
}

// The user names OpenVPN was given over its management interface, one per login.
QStringList usersGiven(const testhelpers::StandInScript& standIn) {
    QStringList users;
    for (const QString& line : standIn.logLines()) {
        if (line.startsWith(QLatin1String("auth-user=")))
            users << line.mid(10);
    }
    return users;
}
using testhelpers::connectedTimeText;
using testhelpers::loaded;

} // namespace

class TestConnectionScreen : public QObject {
    Q_OBJECT
private slots:
    void timeText_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("stopped mark") << qint64(-1) << "00:00:00";
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("41 s") << qint64(41) << "00:00:41";
        QTest::newRow("3725 s") << qint64(3725) << "01:02:05";
        QTest::newRow("just under 100 h") << qint64(359999) << "99:59:59";
        QTest::newRow("100 h") << qint64(360000) << "100:00:00";
        QTest::newRow("1234 h 5 min 6 s") << qint64(1234 * 3600 + 5 * 60 + 6) << "1234:05:06";
    }
    void timeText() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatConnectedTime(seconds), text);
    }

    // Which parts of the circle the ring covers, sampled a little inside the stroke at
    // angles measured clockwise from the top.
    void ringPainter_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QList<bool>>("painted"); // at 30, 120, 210, 300 degrees
        QTest::newRow("0") << 0.0 << QList<bool>{false, false, false, false};
        QTest::newRow("0.25") << 0.25 << QList<bool>{true, false, false, false};
        QTest::newRow("0.5") << 0.5 << QList<bool>{true, true, false, false};
        QTest::newRow("0.75") << 0.75 << QList<bool>{true, true, true, false};
        QTest::newRow("1") << 1.0 << QList<bool>{true, true, true, true};
    }
    void ringPainter() {
        QFETCH(double, progress);
        QFETCH(QList<bool>, painted);
        const int w = 180;
        QImage image(w, w, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            CircularBorderPainter(progress).paint(p, QSizeF(w, w));
        }
        const double r = w / 2.0 - 1.25; // the middle of the stroke's inner half
        const QList<int> angles{30, 120, 210, 300};
        for (qsizetype i = 0; i < angles.size(); ++i) {
            const double a = angles[i] * std::numbers::pi / 180;
            const QColor c =
                image.pixelColor(int(w / 2.0 + r * std::sin(a)), int(w / 2.0 - r * std::cos(a)));
            QVERIFY2((c.alpha() > 0) == painted[i], qPrintable(QString::number(angles[i])));
            if (painted[i])
                QVERIFY(qAbs(c.red() - 0xDC) <= 2 && qAbs(c.blue() - 0xDA) <= 2);
        }
        // Nothing inside the ring is filled.
        QCOMPARE(image.pixelColor(w / 2, w / 2).alpha(), 0);
    }

    void ringRepaints_data() {
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("next");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same") << 0.5 << 0.5 << false;
        QTest::newRow("moved") << 0.5 << 0.51 << true;
        QTest::newRow("full after empty") << 0.0 << 1.0 << true;
    }
    void ringRepaints() {
        QFETCH(double, previous);
        QFETCH(double, next);
        QFETCH(bool, repaint);
        QCOMPARE(CircularBorderPainter(next).shouldRepaint(CircularBorderPainter(previous)),
                 repaint);
    }

    // Opened from the services list: the progress indicator while the refresh runs, then
    // the screen with its texts; every control is named by what it shows.
    void openedFromServicesList() {
        CannedAnswer slow = fakeapi::json(serviceDetail(42, twoServers()));
        slow.delayMs = 300;
        Client c;
        c.api.setAnswer(detailPath, slow);
        c.t->prefs->set(Keys::previousserverid, 13);
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(s->refresh().loading());
        QVERIFY(s->findChild<Spinner*>()->isVisible());
        QVERIFY(!button(s, "connectButton")->isVisible());
        QTRY_VERIFY(loaded(s));
        QVERIFY(button(s, "connectButton")->isVisible());
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        const QList<std::pair<const char*, QString>> names = {
            {"connectButton", "Tap to Connect"},
            {"currentServerRow", "Alpha"},
            {"recentLocation", "Gamma"},
            {"smartLocation", "Alpha"}, // the placeholder entry, time 9999
        };
        for (const auto& [name, text] : names) {
            QAbstractButton* b = button(s, name);
            QCOMPARE(b->accessibleName(), text);
            QCOMPARE(b->text(), text);
            QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
        }
        QCOMPARE(button(s, "currentServerRow")->accessibleDescription(), "127.0.0.1");
        QCOMPARE(button(s, "currentServerRow")->height(), 60);
        QCOMPARE(button(s, "recentLocation")->height(), 60);
        for (const QString& text :
             {QStringLiteral("Connected Time"), QStringLiteral("Recent Location"),
              QStringLiteral("Smart Location")}) {
            bool found = false;
            for (QLabel* l : s->findChildren<QLabel*>())
                found = found || (l->text() == text && l->accessibleName() == text);
            QVERIFY2(found, qPrintable(text));
        }
        QCOMPARE(c.api.lastRequest(detailPath).rawQuery,
                 QByteArray("action=getservice&serviceid=42&userid=5"));
    }

    // The keyboard reaches the button: Enter starts an attempt, Space while it runs says so.
    void keyboard() {
        Client c;
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(loaded(s));
        auto* connect = static_cast<ConnectButton*>(button(s, "connectButton"));
        connect->setFocus();
        QTest::keyClick(connect, Qt::Key_Return);
        QCOMPARE(connect->accessibleName(), QStringLiteral("Connecting..."));
        QTRY_VERIFY(c.launched());
        QTest::keyClick(connect, Qt::Key_Space);
        QCOMPARE(c.t->notices.last(), QStringLiteral("Already connecting to VPN."));
    }

    // A start finds the tunnel marked up by the run before. Our OpenVPN, still running,
    // is taken over: Connecting until its management interface says it is up, then its
    // time counting on from where the run before stopped, and a tap ends it. With none of
    // ours running, the screen shows the tunnel down and the marks go.
    void startWithATunnelMark_data() {
        QTest::addColumn<bool>("ours");
        QTest::newRow("our OpenVPN still runs") << true;
        QTest::newRow("no OpenVPN of ours") << false;
    }
    void startWithATunnelMark() {
        QFETCH(bool, ours);
        Client c;
        c.t->ctx.timings.tickMs = 50;
        qint64 pid = 0;
        qint64 saved = 3725;
        if (ours) {
            ConnectionScreen* first = c.connected();
            QVERIFY(first);
            pid = first->tunnel().processId();
            saved = first->tunnel().connectedTime() + 1;
        }
        c.t->closeWindow();
        QVERIFY(!ours || running(pid));
        if (!ours) {
            c.t->prefs->set(Keys::isconnected, 1);
            c.t->prefs->set(Keys::duration, saved);
        }
        QCOMPARE(c.t->reopenedStore()->get(Keys::duration), saved);

        c.t->window();
        ConnectionScreen* s = c.openBare();
        QCOMPARE(connectedTimeText(s), formatConnectedTime(ours ? saved : 0));
        if (!ours) {
            QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
            QVERIFY(!c.t->prefs->contains(Keys::isconnected));
            QVERIFY(!c.t->prefs->contains(Keys::duration));
            QTRY_VERIFY(loaded(s));
            // Two periods of the count: had it gone on, it would have moved.
            QVERIFY(testhelpers::waitPastTimer(2 * c.t->ctx.timings.tickMs));
            QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
            QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
            QVERIFY(!c.launched());
            return;
        }
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QStringList shown;
        QObject watching; // gone before what it captures: the tunnel outlives this function
        connect(&s->tunnel(), &Tunnel::changed, &watching, [&] {
            if (shown.isEmpty() || shown.last() != connectedTimeText(s))
                shown.append(connectedTimeText(s));
        });
        QTRY_COMPARE(s->statusText(), QStringLiteral("Tap to Disconnect"));
        QTRY_VERIFY(shown.size() >= 3);
        QCOMPARE(shown.mid(0, 3),
                 (QStringList{formatConnectedTime(saved), formatConnectedTime(saved + 1),
                              formatConnectedTime(saved + 2)}));
        QCOMPARE(s->tunnel().processId(), pid);
        QTRY_VERIFY(loaded(s));
        QCOMPARE(c.t->prefs->get(Keys::duration), s->tunnel().connectedTime());
        QTest::mouseClick(button(s, "connectButton"), Qt::LeftButton);
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(!c.t->prefs->contains(Keys::duration));
        QVERIFY(!c.t->prefs->contains(Keys::isconnected));
        QTRY_VERIFY(!running(pid));
        QTRY_VERIFY(!s->tunnel().processLive());
        QCOMPARE(standInStarts(*c.standIn), 1);
    }

    // A server screen asked for a switch: the tunnel waits, then connects to the stored
    // server. The wait is the tunnel's, not the screen's: a screen replaced meanwhile
    // does not keep the switch from being carried out.
    void switchFromServerScreen_data() {
        QTest::addColumn<bool>("replacedDuringWait");
        QTest::newRow("completes") << false;
        QTest::newRow("the screen replaced during the wait") << true;
    }
    void switchFromServerScreen() {
        QFETCH(bool, replacedDuringWait);
        Client c;
        c.t->ctx.timings.reconnectMs = replacedDuringWait ? 400 : 100;
        c.t->prefs->set(Keys::serverid, 13);
        c.t->prefs->set(Keys::clickfromsever, 1);
        c.t->prefs->set(Keys::isconnected, 0);
        ConnectionScreen* s = c.openBare();
        Tunnel& tunnel = s->tunnel();
        QTRY_COMPARE(c.t->notices.value(0), QStringLiteral("Connecting to VPN... Please wait."));
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QVERIFY(tunnel.switching());
        QCOMPARE(static_cast<ConnectButton*>(button(s, "connectButton"))->ringProgress(), 0.0);
        QTRY_COMPARE(readFile(tunnel.configPathFor(42)), QByteArray("remote gamma.test\n"));
        if (replacedDuringWait)
            c.t->ctx.navigator->replace(s, new LoginScreen(c.t->ctx));
        QTRY_VERIFY(c.launched());
        QCOMPARE(c.standIn->logLines().mid(0, 2),
                 (QStringList{"--config", tunnel.configPathFor(42)}));
        QVERIFY(!c.t->prefs->contains(Keys::clickfromsever));
        QVERIFY(!c.t->prefs->contains(Keys::isclickfromlocation));
        QVERIFY(!tunnel.switching());
        QVERIFY(tunnel.connecting());
        QCOMPARE(standInStarts(*c.standIn), 1);
        if (!replacedDuringWait) {
            QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
            QCOMPARE(button(s, "currentServerRow")->text(), QStringLiteral("Gamma"));
        }
    }

    void unauthenticated() {
        Client c(fakeapi::fail(QStringLiteral("Unauthenticated.")));
        c.t->prefs->set(Keys::serverid, 11);
        c.t->prefs->set(Keys::isconnected, 1);
        c.openBare();
        QTRY_VERIFY(qobject_cast<LoginScreen*>(c.t->ctx.navigator->top()));
        for (const QString& key : {Keys::accesstoken.name, Keys::serverid.name,
                                   Keys::serviceid.name, Keys::isconnected.name})
            QVERIFY2(!c.t->prefs->contains(key), qPrintable(key));
        QVERIFY(c.t->prefs->contains(Keys::userid));
        QTRY_COMPARE(c.t->notices, QStringList{"Unauthenticated."});
    }

    // Recent Location does nothing at index 0; otherwise it asks for the switch through
    // the store and the tunnel carries it out: one OpenVPN, with the chosen server.
    void recentLocation() {
        Client c;
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(loaded(s));
        QTest::mouseClick(button(s, "recentLocation"), Qt::LeftButton);
        // A switch would ask for the service again; any request made by now is in.
        QVERIFY(c.api.roundTrip(c.t->network));
        QCOMPARE(c.api.count(detailPath), 1);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));

        c.t->prefs->set(Keys::previousserverid, 13);
        s->refresh().getServiceDetail();
        QTRY_COMPARE(s->refresh().recentIndex(), 1);
        QTest::mouseClick(button(s, "recentLocation"), Qt::LeftButton);
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QTRY_COMPARE(c.t->prefs->get(Keys::serverid), 13);
        QTRY_VERIFY(c.launched());
        QCOMPARE(c.api.count(detailPath), 3);
        QCOMPARE(standInStarts(*c.standIn), 1);
        QVERIFY(!c.t->prefs->contains(Keys::clickfromsever));
        QVERIFY(!c.t->prefs->contains(Keys::isclickfromlocation));
        QCOMPARE(readFile(s->tunnel().configPathFor(42)), QByteArray("remote gamma.test\n"));
        QCOMPARE(button(s, "currentServerRow")->text(), QStringLiteral("Gamma"));
    }

    void smartLocation() {
        Client c;
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(loaded(s));
        QTRY_VERIFY(!s->sweep().smartLocations().isEmpty());
        const qint64 best = s->sweep().smartLocations().first().toObject().value("id").toInteger();
        QTest::mouseClick(button(s, "smartLocation"), Qt::LeftButton);
        QTRY_VERIFY(c.launched());
        QCOMPARE(c.t->prefs->get(Keys::serverid), best);
    }

    // A switch leaves two connection screens over the one tunnel: both show its one time,
    // the tray follows the newest, and closing the window keeps that time.
    void oneConnectedTime() {
        Client c;
        c.t->ctx.timings.tickMs = 40;
        ConnectionScreen* older = c.connected();
        QVERIFY(older);
        ConnectionScreen* newer = c.openBare();
        QTRY_VERIFY(loaded(newer));
        Tunnel& tunnel = newer->tunnel();
        QCOMPARE(&older->tunnel(), &tunnel);
        QTRY_VERIFY(tunnel.connectedTime() >= 3);
        QCOMPARE(connectedTimeText(older), connectedTimeText(newer));
        QCOMPARE(connectedTimeText(newer), formatConnectedTime(tunnel.connectedTime()));
        QVERIFY(c.t->ctx.status->isPublisher(newer));
        QCOMPARE(c.t->ctx.status->connectedTime(), tunnel.connectedTime());
        QCOMPARE(c.t->prefs->get(Keys::duration), tunnel.connectedTime());
        const qint64 shown = tunnel.connectedTime();
        Q_EMIT c.t->ctx.windowEvents->closing();
        QCOMPARE(c.t->prefs->get(Keys::duration), shown + 1);
        QCOMPARE(c.t->reopenedStore()->get(Keys::duration), shown + 1);
        QCOMPARE(standInStarts(*c.standIn), 1);
    }

    // The tunnel ended from elsewhere (the tray; a server screen and the sign-out ask the
    // tunnel the same way): the screen shows it down at once and stops counting, our
    // OpenVPN is asked to end, and no other OpenVPN is touched.
    void stopFromElsewhere() {
        Client c;
        c.t->ctx.timings.tickMs = 40;
        ConnectionScreen* s = c.connected();
        QVERIFY(s);
        OurOpenVpn ours(s->tunnel());
        testhelpers::OtherOpenVpn other(c.t->dir.path());
        QTRY_VERIFY(s->tunnel().connectedTime() >= 2);
        c.t->ctx.status->requestDisconnect();
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QVERIFY(!c.t->prefs->contains(Keys::duration));
        QVERIFY(!c.t->prefs->contains(Keys::isconnected));
        QTRY_VERIFY(ours.endedOnRequest());
        // Two periods of the count: had it gone on, it would have written.
        QVERIFY(testhelpers::waitPastTimer(2 * c.t->ctx.timings.tickMs));
        QVERIFY(!c.t->prefs->contains(Keys::duration));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QVERIFY(other.running());
    }

    // A newer screen never shows Disconnected over our tunnel that runs: the limit found
    // reached (our own tunnel counts as one), or a refresh that fails once.
    void consistentWithALiveTunnel_data() {
        QTest::addColumn<bool>("limitReached");
        QTest::newRow("limit reached") << true;
        QTest::newRow("first refresh fails") << false;
    }
    void consistentWithALiveTunnel() {
        QFETCH(bool, limitReached);
        Client c;
        c.t->ctx.timings.tickMs = 40;
        ConnectionScreen* older = c.connected();
        QVERIFY(older);
        OurOpenVpn ours(older->tunnel());
        if (limitReached)
            c.api.setJson(detailPath, serviceDetail(42, twoServers(), 1, 1));
        else
            c.api.setSequence(detailPath, {fakeapi::raw("<html>", "text/html"),
                                           fakeapi::json(serviceDetail(42, twoServers()))});
        const int answers = limitReached ? 1 : 2;
        const int before = c.api.count(detailPath);
        const qsizetype noticesBefore = c.t->notices.size();
        testhelpers::AnswerWatch taken(c.t->ctx.network);
        ConnectionScreen* s = c.openBare();
        QStringList statuses{s->statusText()};
        const auto note = [&] { statuses.append(s->statusText()); };
        connect(&s->tunnel(), &Tunnel::changed, this, note);
        connect(&s->refresh(), &ServiceRefresh::changed, this, note);
        QTRY_VERIFY(loaded(s));
        QTRY_COMPARE(c.api.count(detailPath), before + answers);
        // Every answer has been taken in.
        QVERIFY(taken.waitFor(detailPath, answers));
        testhelpers::runQueued();
        QVERIFY2(!statuses.contains(QStringLiteral("Tap to Connect")),
                 qPrintable(statuses.join(',')));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Disconnect"));
        QVERIFY(s->tunnel().counting());
        QCOMPARE(c.t->prefs->get(Keys::isconnected), 1);
        if (limitReached)
            QTRY_COMPARE(c.t->notices.mid(noticesBefore),
                         QStringList{"Max connection reached. Contact support for more info."});
        // A tap ends the tunnel; it never starts a second one.
        QTest::mouseClick(button(s, "connectButton"), Qt::LeftButton);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QTRY_VERIFY(ours.endedOnRequest());
        QCOMPARE(standInStarts(*c.standIn), 1);
    }

    // A switch at the connection limit: the service still counts the connection of ours
    // that the switch ends, and that one must not keep the new one from starting (the
    // user would be left with neither). A limit that others fill is still the limit.
    void switchAtTheLimit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("online");
        QTest::addColumn<bool>("switches");
        QTest::newRow("was: Recent Location, ours the one counted") << "recent" << 1 << true;
        QTest::newRow("was: Smart Location, ours the one counted") << "smart" << 1 << true;
        QTest::newRow("was: a server on the locations screen") << "locations" << 1 << true;
        QTest::newRow("was: a server of a location's list, ours ended first")
            << "list" << 1 << true;
        QTest::newRow("Recent Location, the limit filled by others") << "recent" << 2 << false;
    }
    void switchAtTheLimit() {
        QFETCH(QString, how);
        QFETCH(int, online);
        QFETCH(bool, switches);
        Client c;
        // The list ends our tunnel before the switch begins; one that takes its time to end
        // is still ending then, as a real OpenVPN taking its routes down is.
        c.t->ctx.timings.stopGraceMs = 300;
        ConnectionScreen* s =
            how == QLatin1String("list")
                ? c.connected("Initialization Sequence Completed\n@ignore-sigterm\n@hang\n")
                : c.connected();
        QVERIFY(s);
        OurOpenVpn old(s->tunnel());
        QVERIFY(old.found());
        // Gamma as the recent server, Alpha in use.
        c.t->prefs->set(Keys::previousserverid, 13);
        s->refresh().getServiceDetail();
        QTRY_VERIFY(loaded(s));
        QCOMPARE(s->refresh().recentIndex(), 1);
        QTRY_VERIFY(!s->sweep().smartLocations().isEmpty());
        c.api.setJson(detailPath, serviceDetail(42, twoServers(), online, 1));
        const qsizetype noticesBefore = c.t->notices.size();

        ConnectionScreen* shown = s;
        if (how == QLatin1String("recent")) {
            QTest::mouseClick(button(s, "recentLocation"), Qt::LeftButton);
        } else if (how == QLatin1String("smart")) {
            QTest::mouseClick(button(s, "smartLocation"), Qt::LeftButton);
        } else {
            ServerChoice choice(c.t->ctx, how == QLatin1String("list")
                                              ? ServerChoice::Rules::ServerList
                                              : ServerChoice::Rules::Locations);
            choice.readStore();
            QVERIFY(choice.needsConfirmation());
            QCOMPARE(choice.confirmed(13), ServerChoice::AfterConfirm::Choose);
            choice.choose(13);
            shown = c.openBare();
        }
        QTRY_VERIFY(old.ended());
        Tunnel& tunnel = shown->tunnel();
        if (switches) {
            QTRY_COMPARE(standInStarts(*c.standIn), 2);
            QTRY_VERIFY(tunnel.connected());
            QVERIFY(!c.t->notices.mid(noticesBefore).contains(limitNotice));
            QVERIFY(!c.t->prefs->contains(Keys::clickfromsever));
            QVERIFY(!c.t->prefs->contains(Keys::isclickfromlocation));
            QCOMPARE(c.t->prefs->get(Keys::isconnected), 1);
            return;
        }
        QTRY_VERIFY(c.t->notices.mid(noticesBefore).contains(limitNotice));
        // Past the wait a switch would have begun with the answer.
        QVERIFY(testhelpers::waitPastTimer(c.t->ctx.timings.reconnectMs));
        testhelpers::runQueued();
        QCOMPARE(standInStarts(*c.standIn), 1);
        QVERIFY(!tunnel.connecting());
        QVERIFY(!tunnel.switching());
    }

    // The account service no longer takes the sign-in while our tunnel runs: the tunnel
    // ends as at sign-out, whether this run started it or took it over at start, rather
    // than run on behind a sign-in screen that cannot stop it.
    void unauthenticatedEndsOurTunnel_data() {
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("was: up") << false;
        QTest::newRow("was: taken over at start") << true;
    }
    void unauthenticatedEndsOurTunnel() {
        QFETCH(bool, takenOver);
        Client c;
        ConnectionScreen* first = c.connected();
        QVERIFY(first);
        const qint64 pid = first->tunnel().processId();
        if (takenOver) {
            c.t->closeWindow();
            QVERIFY(running(pid));
            c.t->window();
            QCOMPARE(c.t->ctx.tunnel->processId(), pid);
        }
        c.api.setJson(detailPath, fakeapi::fail(QStringLiteral("Unauthenticated.")));
        c.openBare();
        QTRY_VERIFY(qobject_cast<LoginScreen*>(c.t->ctx.navigator->top()));
        QTRY_VERIFY(!running(pid));
        Tunnel& tunnel = *c.t->ctx.tunnel;
        QTRY_COMPARE(tunnel.phase(), Tunnel::Phase::Disconnected);
        QVERIFY(!tunnel.processLive());
        for (const QString& key : {Keys::accesstoken.name, Keys::isconnected.name,
                                   Keys::tunnelprocessid.name, Keys::duration.name})
            QVERIFY2(!c.t->prefs->contains(key), qPrintable(key));
        QCOMPARE(standInStarts(*c.standIn), 1);
    }

    // The tray's Connect before the service has loaded would answer OpenVPN with no
    // credentials, on whatever configuration an earlier load left: it is not offered
    // until the load has given them, and a request from outside the menu does nothing.
    void trayConnectWhileLoading() {
        Client c;
        TrayIcon tray(c.t->ctx, c.t->ctx.window);
        QVERIFY(writeFile(c.t->ctx.tunnel->configPathFor(42), "stale\n"));
        ConnectionScreen* s = c.openRecord();
        Tunnel& tunnel = s->tunnel();
        ConnectionStatus& status = *c.t->ctx.status;
        QAction* toggle = tray.menu()->actions().at(1);
        const auto refused = [&] {
            return status.state() == ConnectionStatus::State::NoService && !toggle->isEnabled() &&
                   tunnel.phase() == Tunnel::Phase::Disconnected && !tunnel.processLive();
        };
        QVERIFY(refused());
        toggle->trigger();
        status.requestConnect();
        QVERIFY(refused());
        // Asked again at every step of the load while it runs.
        int askedWhileLoading = 0;
        bool allRefused = true;
        QObject watching; // gone before what it captures
        connect(&s->refresh(), &ServiceRefresh::changed, &watching, [&] {
            if (!s->refresh().loading())
                return;
            ++askedWhileLoading;
            toggle->trigger();
            status.requestConnect();
            allRefused = allRefused && refused();
        });

        QTRY_VERIFY(loaded(s));
        QVERIFY(askedWhileLoading > 0);
        QVERIFY(allRefused);
        QCOMPARE(status.state(), ConnectionStatus::State::Disconnected);
        QVERIFY(toggle->isEnabled());
        // Nothing asked for during the load is carried out after it.
        QVERIFY(c.api.roundTrip(c.t->network));
        testhelpers::runQueued();
        QVERIFY(!c.launched());
        toggle->trigger();
        QTRY_VERIFY(credentialsGiven(*c.standIn));
        QCOMPARE(usersGiven(*c.standIn), QStringList{QStringLiteral("vpnuser")});
        QCOMPARE(readFile(tunnel.configPathFor(42)), QByteArray("remote alpha.test\n"));
    }

    // The button after the service could not be loaded: the connect waits for a load of
    // its own and goes out with its credentials; when that load fails too, it is told.
    void connectAfterAFailedLoad_data() {
        QTest::addColumn<bool>("nextLoads");
        QTest::newRow("was: empty credentials; now the next load, then the tunnel") << true;
        QTest::newRow("the next load fails too") << false;
    }
    void connectAfterAFailedLoad() {
        QFETCH(bool, nextLoads);
        Client c;
        QVERIFY(writeFile(c.t->ctx.tunnel->configPathFor(42), "stale\n"));
        c.api.close();
        testhelpers::AnswerWatch taken(c.t->ctx.network);
        ConnectionScreen* s = c.openRecord();
        // The load and its one retry.
        QVERIFY(taken.waitFor(detailPath, 2));
        QVERIFY(!s->refresh().loading());
        QVERIFY(!s->refresh().ready());
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        if (nextLoads)
            QVERIFY(c.api.listen());
        const qsizetype noticesBefore = c.t->notices.size();
        QTest::mouseClick(button(s, "connectButton"), Qt::LeftButton);
        QVERIFY(s->refresh().loading());
        QCOMPARE(s->tunnel().phase(), Tunnel::Phase::Disconnected);
        if (nextLoads) {
            QTRY_VERIFY(credentialsGiven(*c.standIn));
            QCOMPARE(usersGiven(*c.standIn), QStringList{QStringLiteral("vpnuser")});
            QCOMPARE(readFile(s->tunnel().configPathFor(42)), QByteArray("remote alpha.test\n"));
            QCOMPARE(standInStarts(*c.standIn), 1);
            return;
        }
        QVERIFY(taken.waitFor(detailPath, 4));
        QTRY_COMPARE(c.t->notices.mid(noticesBefore), QStringList{failedNotice});
        QVERIFY(!c.launched());
        QCOMPARE(s->tunnel().phase(), Tunnel::Phase::Disconnected);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
    }

    // A service whose detail gives no VPN user name or password: nothing can log in with
    // it, so neither a connect nor a switch starts OpenVPN, and neither waits for ever.
    void serviceWithoutCredentials() {
        Client c(serviceDetail(42, twoServers(), 0, 5, QStringLiteral("31/12/2030"),
                               QStringLiteral("VPN Basic"), QString(), QString()));
        TrayIcon tray(c.t->ctx, c.t->ctx.window);
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(loaded(s));
        QCOMPARE(c.t->ctx.status->state(), ConnectionStatus::State::NoService);
        QVERIFY(!tray.menu()->actions().at(1)->isEnabled());
        const qsizetype before = c.t->notices.size();
        QTest::mouseClick(button(s, "connectButton"), Qt::LeftButton);
        QTRY_COMPARE(c.t->notices.mid(before), QStringList{failedNotice});
        QTRY_VERIFY(loaded(s));
        QTRY_VERIFY(!s->sweep().smartLocations().isEmpty());
        QTest::mouseClick(button(s, "smartLocation"), Qt::LeftButton);
        QTRY_COMPARE(c.t->notices.mid(before), (QStringList{failedNotice, failedNotice}));
        QVERIFY(!s->tunnel().switching());
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(c.api.roundTrip(c.t->network));
        testhelpers::runQueued();
        QVERIFY(!c.launched());
    }

    // Closed while connecting, after the credentials went out; the tunnel came up while no
    // client watched. The next start takes it over as a connection that began then: it is
    // marked up with its server, counted from zero, and the count goes on at a later start.
    void takeOverThatLandsOnConnected() {
        Client c;
        c.t->ctx.timings.tickMs = 40;
        ConnectionScreen* first = c.connected();
        QVERIFY(first);
        const qint64 pid = first->tunnel().processId();
        c.t->closeWindow();
        // What a close during the attempt leaves: no mark of a connection, no recent server.
        c.t->prefs->remove(Keys::isconnected);
        c.t->prefs->remove(Keys::previousserverid);
        c.t->prefs->set(Keys::duration, 1);

        c.t->window();
        const qsizetype noticesBefore = c.t->notices.size();
        ConnectionScreen* s = c.openBare();
        Tunnel& tunnel = s->tunnel();
        QTRY_COMPARE(tunnel.phase(), Tunnel::Phase::Connected);
        QCOMPARE(tunnel.processId(), pid);
        QCOMPARE(c.t->prefs->get(Keys::isconnected), 1);
        QCOMPARE(c.t->prefs->get(Keys::previousserverid), 11);
        QVERIFY(tunnel.counting());
        QTRY_VERIFY(c.t->notices.mid(noticesBefore).contains(connectedNotice));
        // A server screen asks before it switches away from it.
        ServerChoice choice(c.t->ctx, ServerChoice::Rules::Locations);
        choice.readStore();
        QVERIFY(choice.needsConfirmation());
        QVERIFY(choice.runsOn(11));

        QTRY_VERIFY(tunnel.connectedTime() >= 2);
        QTRY_COMPARE(c.t->prefs->get(Keys::duration), tunnel.connectedTime());
        const qint64 shown = tunnel.connectedTime();
        c.t->closeWindow();
        c.t->window();
        ConnectionScreen* later = c.openBare();
        QTRY_COMPARE(later->tunnel().phase(), Tunnel::Phase::Connected);
        QVERIFY(later->tunnel().connectedTime() >= shown + 1);
        QCOMPARE(standInStarts(*c.standIn), 1);
    }

    // A covered screen keeps its ripple still.
    void coveredScreenIsCheap() {
        Client c;
        c.t->ctx.timings.rippleDelayMs = 10;
        ConnectionScreen* s = c.openRecord();
        QTRY_VERIFY(loaded(s));
        auto* connect = static_cast<ConnectButton*>(button(s, "connectButton"));
        QTRY_VERIFY(connect->rippleRunning());
        c.t->ctx.navigator->push(new LoginScreen(c.t->ctx));
        QVERIFY(!connect->rippleRunning());
        c.t->ctx.navigator->pop(c.t->ctx.navigator->top());
        QTRY_VERIFY(connect->rippleRunning());
    }
};

QTEST_MAIN(TestConnectionScreen)
#include "test_connectionscreen.moc"
