// The client's one tunnel and the service refresh without screens: the tunnel over the
// scripted OpenVPN stand-in, which speaks the management interface (for the lines and
// failures a Linux OpenVPN cannot be made to produce, and for ends on cue), and the
// refresh against the fake account service.

#include "core/notices.h"
#include "core/tunnel/connectionlog.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/tunnelhelpers.h"
#include "fixtures/waits.h"
#include "platform/pingfacility.h"
#include "platform/tunnelprocess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using fakeapi::server;
using fakeapi::serviceDetail;

namespace {

using testhelpers::credentialsGiven;
using testhelpers::endStandIns;
using testhelpers::modeOf;
using testhelpers::OtherOpenVpn;
using testhelpers::OurOpenVpn;
using testhelpers::outcomesOf;
using testhelpers::readFile;
using testhelpers::running;
using testhelpers::standInStarts;

using Phase = Tunnel::Phase;
using Outcome = ConnectionStatus::Outcome;

const QString detailPath = QStringLiteral("/api/addon-modules/vantorix");
const QString connectedNotice = QStringLiteral("Connected to VPN.");
const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");
const QString maxNotice = QStringLiteral("Maximum connection reached. Wait.. or contact support.");
const QString fatalNotice = QStringLiteral("Exiting due to fatal error. Retry again.");
const QString dnsGuardNotice = QStringLiteral(
    "The DNS guard could not be turned on, so the VPN was not connected. Check that the Base "
    "Filtering Engine service runs, then retry.");
const QString withErrorsNotice =
    QStringLiteral("The VPN could not be set up completely (routes or address). Retry again.");
const QString unreachableNotice =
    QStringLiteral("The VPN tunnel from the last session could not be reached and was stopped.");

// Blanks, shell and format characters, a quote and a backslash: what the management
// interface must carry quoted, and rare enough to be looked for in files.
const QString vpnPassword = QStringLiteral(R"(pa ss&%^"\7Qx)");

// A test client with the stand-in installed where the client looks first, a script of
// what it does, and the window (and with it the tunnel) made.
struct StandInClient {
    TestContext t;
    testhelpers::StandInScript standIn{t.dir.path()};

    explicit StandInClient(const QString& apiBase = QStringLiteral("http://127.0.0.1:9/api"))
        : t(apiBase) {
        testhelpers::installOpenVpnStandIn(t.ctx.installDir);
        // Notices queue behind one another; short ones keep the tests short.
        t.ctx.timings.noticeMs = 50;
        t.ctx.timings.managementRetryMs = 10;
        t.ctx.timings.processPollMs = 20;
        t.window();
        t.openStore();
    }
    ~StandInClient() { endStandIns(t.ctx.installDir); }
    Tunnel& tunnel() const { return *t.ctx.tunnel; }
    void setScript(const QStringList& lines) { standIn.set(lines); }
    QStringList logLines() const { return standIn.logLines(); }
    QString path(const QString& name) const { return t.dir.filePath(name); }
};

bool touch(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

Tunnel::Request request() {
    return {QStringLiteral("vpnuser"), vpnPassword, 42};
}

// The phases the tunnel went through, as its observers saw them.
struct PhaseLog {
    QList<Phase> seen;
    QMetaObject::Connection link;
    explicit PhaseLog(Tunnel& tunnel) {
        link = QObject::connect(&tunnel, &Tunnel::changed, &tunnel, [this, &tunnel] {
            if (seen.isEmpty() || seen.last() != tunnel.phase())
                seen.append(tunnel.phase());
        });
    }
    ~PhaseLog() { QObject::disconnect(link); }
};

QString noticeFor(TunnelSignal signal) {
    switch (signal) {
    case TunnelSignal::CommandFailed:
    case TunnelSignal::AuthFailed:
        return failedNotice;
    case TunnelSignal::OffloadInUse:
    case TunnelSignal::NoOffloadSlot:
        return maxNotice;
    case TunnelSignal::FatalError:
        return fatalNotice;
    case TunnelSignal::DnsGuardFailed:
        return dnsGuardNotice;
    }
    return {};
}

// The system credential store as the client's keychain store reports it while it is locked
// or slow at logon: a read it does not answer in time comes back as "no store answered".
// The first silentReads reads do that (-1: every one); later ones answer from values.
class LateSecretStore : public SecretStore {
public:
    int silentReads = 0;
    int reads = 0;
    QHash<QString, QString> values;

    void read(const QString& key, std::function<void(std::optional<QString>, bool)> done) override {
        const bool silent = silentReads < 0 || reads < silentReads;
        ++reads;
        std::optional<QString> value;
        if (!silent && values.contains(key))
            value = values.value(key);
        QTimer::singleShot(0, this, [done, value, silent] { done(value, !silent); });
    }
    void write(const QString& key, const QString& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }
};

// Every regular file under a folder, recursively (a FIFO would block its reader).
QStringList filesUnder(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).isFile())
            files << file;
    }
    return files;
}

} // namespace

class TestTunnel : public QObject {
    Q_OBJECT
private slots:
    // What OpenVPN reports through its management interface, whole and split across two
    // reads: the success, the success with errors, every failure line, and a refusal of
    // the credentials. A failure ends our OpenVPN (asked over the interface, unless it
    // gives up by itself) and nothing else.
    void outputWatch_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("askedToEnd");
        const auto rows = [](const QString& line, bool connects, const QString& notice) {
            for (bool split : {false, true})
                QTest::addRow("%s%s", qPrintable(line), split ? ", split" : "")
                    << line << split << connects << notice << !connects;
        };
        rows(QStringLiteral("Initialization Sequence Completed"), true, connectedNotice);
        // Up, but a route or the address could not be set: traffic would pass beside it.
        rows(QStringLiteral("Initialization Sequence Completed With Errors"), false,
             withErrorsNotice);
        for (const TunnelSignalRow& row : tunnelSignalTable())
            rows(QString::fromLatin1(row.text), false, noticeFor(row.signal));
        // The server refuses the user name or password; OpenVPN gives up by itself.
        QTest::newRow("credentials refused")
            << QStringLiteral("@refuse-auth") << false << false << failedNotice << false;
    }
    void outputWatch() {
        QFETCH(QString, line);
        QFETCH(bool, split);
        QFETCH(bool, connects);
        QFETCH(QString, notice);
        QFETCH(bool, askedToEnd);
        StandInClient c;
        OtherOpenVpn other(c.t.dir.path());
        QVERIFY(other.running());
        const qsizetype cut = line.size() / 2;
        c.setScript(
            {QStringLiteral("OpenVPN 2.6 starting"),
             split ? QStringLiteral("@split ") + line.left(cut) + QLatin1Char('|') + line.mid(cut)
                   : line,
             QStringLiteral("@hang")});
        c.t.prefs->set(Keys::serverid, 7);
        Tunnel& tunnel = c.tunnel();
        bool sawConnected = false;
        QObject watching; // gone before what it captures: the tunnel outlives this function
        connect(&tunnel, &Tunnel::changed, &watching,
                [&] { sawConnected = sawConnected || tunnel.connected(); });
        tunnel.connectTunnel(request());
        QCOMPARE(tunnel.phase(), Phase::Connecting);
        OurOpenVpn ours(tunnel);
        QVERIFY(ours.found());
        QTRY_VERIFY2(c.t.notices.contains(notice), qPrintable(c.t.notices.join(" / ")));
        if (connects) {
            QCOMPARE(tunnel.phase(), Phase::Connected);
            QCOMPARE(c.t.prefs->get(Keys::isconnected), 1);
            QCOMPARE(c.t.prefs->get(Keys::previousserverid), 7);
            QVERIFY(tunnel.counting());
            QVERIFY(running(ours.pid()));
        } else {
            QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
            QTRY_VERIFY(askedToEnd ? ours.endedOnRequest() : ours.ended());
            QVERIFY(!sawConnected);
            QVERIFY(!tunnel.processLive());
            QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        }
        QCOMPARE(standInStarts(c.standIn), 1);
        QVERIFY(other.running());
    }

    // OpenVPN restarts a live connection by itself: Reconnecting, the counter waits, and
    // the next success shows Connected again with the counter going on.
    void reconnecting_data() {
        QTest::addColumn<QStringList>("restart");
        // As the real program reports them when its server stops answering or resets.
        QTest::newRow("ping-restart")
            << QStringList{"[server] Inactivity timeout (--ping-restart), restarting",
                           "SIGUSR1[soft,ping-restart] received, process restarting",
                           "Restart pause, 1 second(s)"};
        QTest::newRow("connection reset")
            << QStringList{"Connection reset, restarting [0]",
                           "SIGUSR1[soft,connection-reset] received, process restarting"};
        QTest::newRow("the state change alone") << QStringList{"@state RECONNECTING,tls-error"};
    }
    void reconnecting() {
        QFETCH(QStringList, restart);
        StandInClient c;
        c.t.ctx.timings.tickMs = 20;
        const QString lost = c.path(QStringLiteral("lost"));
        const QString back = c.path(QStringLiteral("back"));
        c.setScript(QStringList{"Initialization Sequence Completed", "@await " + lost} + restart +
                    QStringList{"@await " + back, "Initialization Sequence Completed", "@hang"});
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QTRY_VERIFY(tunnel.connectedTime() >= 2);

        QVERIFY(touch(lost));
        QTRY_COMPARE(tunnel.phase(), Phase::Reconnecting);
        QVERIFY(tunnel.connected()); // still the user's tunnel: a tap disconnects it
        QVERIFY(tunnel.reconnecting());
        QVERIFY(!tunnel.counting());
        const qint64 waited = tunnel.connectedTime();
        QCOMPARE(c.t.prefs->get(Keys::isconnected), 1);
        QTRY_VERIFY(c.t.notices.contains(QStringLiteral("Reconnecting...")));

        QVERIFY(touch(back));
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QVERIFY(tunnel.counting());
        QTRY_VERIFY(tunnel.connectedTime() > waited); // goes on from where it waited
        QVERIFY(running(c.standIn.pid()));
        QCOMPARE(standInStarts(c.standIn), 1);
        QCOMPARE(outcomesOf(outcomes),
                 (QList<Outcome>{Outcome::Connected, Outcome::Reconnecting, Outcome::Back}));
    }

    // A restart that does not come back within the attempt's limit has failed like an
    // attempt: the failure notice, our OpenVPN asked to end, the counter and marks gone.
    void reconnectThatDoesNotComeBack() {
        StandInClient c;
        OtherOpenVpn other(c.t.dir.path());
        const QString lost = c.path(QStringLiteral("lost"));
        c.setScript({"Initialization Sequence Completed", "@await " + lost,
                     "@state RECONNECTING,ping-restart", "@hang"});
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        PhaseLog phases(tunnel);
        tunnel.connectTunnel(request());
        OurOpenVpn ours(tunnel);
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        // The limit is read when the reconnect begins.
        c.t.ctx.timings.connectAttemptMs = 100;
        QVERIFY(touch(lost));
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(phases.seen.contains(Phase::Reconnecting));
        QTRY_VERIFY(c.t.notices.contains(failedNotice));
        QCOMPARE(outcomesOf(outcomes),
                 (QList<Outcome>{Outcome::Connected, Outcome::Reconnecting, Outcome::Failed}));
        QTRY_VERIFY(ours.endedOnRequest());
        QVERIFY(!tunnel.counting());
        QCOMPARE(tunnel.connectedTime(), Tunnel::stoppedMark);
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QVERIFY(!c.t.prefs->contains(Keys::duration));
        QCOMPARE(standInStarts(c.standIn), 1);
        QVERIFY(other.running());
    }

    // A failure line while reconnecting ends the tunnel as it does while Connected.
    void failureWhileReconnecting() {
        StandInClient c;
        const QString lost = c.path(QStringLiteral("lost"));
        const QString fatal = c.path(QStringLiteral("fatal"));
        c.setScript({"Initialization Sequence Completed", "@await " + lost,
                     "Connection reset, restarting [0]",
                     "SIGUSR1[soft,connection-reset] received, process restarting",
                     "@await " + fatal, "Exiting due to fatal error", "@hang"});
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        OurOpenVpn ours(tunnel);
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QVERIFY(touch(lost));
        QTRY_COMPARE(tunnel.phase(), Phase::Reconnecting);
        QVERIFY(touch(fatal));
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!tunnel.connected());
        QTRY_VERIFY(ours.endedOnRequest());
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QTRY_VERIFY(c.t.notices.contains(fatalNotice));
    }

    // Retries of an attempt not yet connected are the attempt's own: no Reconnecting.
    void restartsDuringTheAttempt() {
        StandInClient c;
        c.setScript({"SIGUSR1[soft,connection-reset] received, process restarting",
                     "Restart pause, 5 second(s)", "Initialization Sequence Completed", "@hang"});
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        PhaseLog phases(tunnel);
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QVERIFY(!phases.seen.contains(Phase::Reconnecting));
        QCOMPARE(outcomesOf(outcomes), QList<Outcome>{Outcome::Connected});
        QVERIFY(!c.t.notices.contains(QStringLiteral("Reconnecting...")));
    }

    // An attempt that does not come up ends after connectAttempt: our OpenVPN ended as on
    // a tap, the failure notice, Disconnected.
    void attemptEnds() {
        StandInClient c;
        OtherOpenVpn other(c.t.dir.path());
        c.t.ctx.timings.connectAttemptMs = 150;
        c.setScript(
            {"Attempting to establish TCP connection with [AF_INET]127.0.0.1:1194", "@hang"});
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QCOMPARE(tunnel.phase(), Phase::Connecting);
        OurOpenVpn ours(tunnel);
        QVERIFY(ours.found());
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        // Asked over the interface, or told by a signal while it had not yet opened one.
        QTRY_VERIFY(ours.ended());
        QVERIFY(!tunnel.processLive());
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QTRY_VERIFY(c.t.notices.contains(failedNotice));
        QCOMPARE(outcomesOf(outcomes), QList<Outcome>{Outcome::Failed});
        QVERIFY(other.running());
    }

    // The limit is the attempt's: a tunnel that came up keeps running past it.
    void attemptLimitSparesASuccess() {
        StandInClient c;
        c.t.ctx.timings.connectAttemptMs = 2000;
        c.setScript({"Initialization Sequence Completed", "@hang"});
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        // Started with the attempt, the limit's timer is due before this one.
        QVERIFY(testhelpers::waitPastTimer(c.t.ctx.timings.connectAttemptMs));
        QCOMPARE(tunnel.phase(), Phase::Connected);
        QVERIFY(running(c.standIn.pid()));
        QVERIFY(!c.t.notices.contains(failedNotice));
    }

    // A start that fails tells the window the system's reason, and the outcome (which may
    // show outside the window) only the headline: the reason can name the user's folders.
    void failedStartKeepsItsReasonInTheWindow() {
        StandInClient c;
        const QString notFolder = c.path(QStringLiteral("alice-private"));
        QVERIFY(touch(notFolder));
        c.t.ctx.tempDir = notFolder;
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QCOMPARE(tunnel.phase(), Phase::Disconnected);
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().at(1).toString(),
                 QStringLiteral("Failed to start OpenVPN process"));
        QTRY_VERIFY(!c.t.notices.isEmpty());
        QVERIFY2(c.t.notices.first().startsWith("Failed to start OpenVPN process: ") &&
                     c.t.notices.first().contains(QStringLiteral("alice-private")),
                 qPrintable(c.t.notices.first()));
        QVERIFY(!c.standIn.launched());
    }

    // The user ends an attempt or a tunnel, with the button (or a server screen, or the
    // sign-out) or the tray: our OpenVPN is asked over its management interface and ends;
    // no other OpenVPN is touched.
    void userEnds_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("an attempt, by the button") << false << false;
        QTest::newRow("an attempt, from the tray") << false << true;
        QTest::newRow("a tunnel, by the button") << true << false;
        QTest::newRow("a tunnel, from the tray") << true << true;
    }
    void userEnds() {
        QFETCH(bool, up);
        QFETCH(bool, fromTray);
        StandInClient c;
        OtherOpenVpn other(c.t.dir.path());
        c.setScript(up ? QStringList{"Initialization Sequence Completed", "@hang"}
                       : QStringList{"@hang"});
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        OurOpenVpn ours(tunnel);
        // Logged in to its interface: from here on it is asked, not signalled.
        QTRY_VERIFY(credentialsGiven(c.standIn));
        if (up)
            QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        if (fromTray)
            c.t.ctx.status->requestDisconnect();
        else
            tunnel.disconnectTunnel();
        // Shown down at once, whatever OpenVPN takes to end.
        QVERIFY(!tunnel.connecting());
        QVERIFY(!tunnel.connected());
        QVERIFY(!tunnel.counting());
        QCOMPARE(formatConnectedTime(tunnel.connectedTime()), QStringLiteral("00:00:00"));
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QVERIFY(!c.t.prefs->contains(Keys::duration));
        QCOMPARE(outcomesOf(outcomes),
                 up ? (QList<Outcome>{Outcome::Connected, Outcome::Disconnected})
                    : QList<Outcome>{Outcome::Disconnected});
        QTRY_VERIFY(ours.endedOnRequest());
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!tunnel.processLive());
        QVERIFY(other.running());
        QCOMPARE(standInStarts(c.standIn), 1);
        QVERIFY(!c.t.notices.contains(failedNotice));
    }

    // An OpenVPN that does not end when asked is killed after the grace; a connect asked
    // for meanwhile starts the next one only once it is gone: never two at a time.
    void hungOpenVpnIsKilledAfterTheGrace() {
        StandInClient c;
        c.t.ctx.timings.stopGraceMs = 200;
        c.setScript({"@ignore-sigterm", "Initialization Sequence Completed", "@hang"});
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        OurOpenVpn first(tunnel);
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        bool overlapped = false;
        // Gone before first and overlapped: the tunnel outlives this function.
        QObject watching;
        connect(&tunnel, &Tunnel::changed, &watching, [&] {
            if (tunnel.processId() != 0 && tunnel.processId() != first.pid())
                overlapped = overlapped || running(first.pid());
        });
        tunnel.disconnectTunnel();
        QCOMPARE(tunnel.phase(), Phase::Disconnecting);
        tunnel.connectTunnel(request());
        QVERIFY(tunnel.connecting());
        QCOMPARE(standInStarts(c.standIn), 1);
        QTRY_VERIFY(first.killed());
        QTRY_COMPARE(standInStarts(c.standIn), 2);
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QVERIFY(!overlapped);
        QVERIFY(running(c.standIn.pid()));
    }

    // OpenVPN's log reaches the connection log as it arrives, whole lines only, and
    // without the password of the attempt.
    void outputReachesTheLog() {
        StandInClient c;
        c.setScript({"OpenVPN 2.6 starting", "@split first half| and the rest",
                     "echo of " + vpnPassword + " in a line", "Initialization Sequence Completed",
                     "@hang"});
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QTRY_COMPARE(
            c.t.ctx.connectionLog->lines(),
            (QStringList{"OpenVPN 2.6 starting", "first half and the rest",
                         "echo of [removed] in a line", "Initialization Sequence Completed"}));
    }

    // OpenVPN as it is started: the private folder, the management interface on a Unix
    // socket in that folder (no TCP port another account could reach, no password to hand
    // over), no credentials on the command line or on disk. The VPN user name and password
    // reach it over the management interface only.
    void launchAsTheChildSeesIt() {
        StandInClient c;
        c.t.ctx.tempDir = c.path(QStringLiteral("private & 100% ^x"));
        c.setScript({"Initialization Sequence Completed", "@hang"});
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        QTRY_VERIFY(credentialsGiven(c.standIn));
        const QString folder = c.t.ctx.tempDir;
        const QStringList lines = c.logLines();
        QVERIFY2(lines.size() == 16, qPrintable(lines.join(u'\n')));
        const QString socket = lines[5];
        QVERIFY2(socket.startsWith(folder + QStringLiteral("/management-")) &&
                     socket.endsWith(QStringLiteral(".sock")),
                 qPrintable(socket));
        QVERIFY(QFileInfo(socket).exists() && !QFileInfo(socket).isFile());
        const QByteArray hash =
            QCryptographicHash::hash(vpnPassword.toUtf8(), QCryptographicHash::Sha256).toHex();
        QCOMPARE(lines,
                 (QStringList{"--config", folder + "/42.ovpn", "--auth-user-pass", "--auth-nocache",
                              "--management", socket, "unix", "--management-hold",
                              "--management-query-passwords", "--script-security", "1",
                              "cwd=" + c.t.ctx.installDir + "/data/bin", "env UV_DCO_DISABLED=1",
                              "pid=" + QString::number(tunnel.processId()), "auth-user=vpnuser",
                              "auth-password-sha256=" + QString::fromLatin1(hash)}));
        for (const QString& line : lines)
            QVERIFY2(!line.contains(vpnPassword) && !line.contains(QLatin1String("auth.txt")),
                     qPrintable(line));
        QCOMPARE(modeOf(folder), 0700);
        // The next start finds the socket again from the store; no management password
        // is made or kept.
        QCOMPARE(c.t.prefs->get(Keys::tunnelsocket), socket);
        QVERIFY(!c.t.prefs->contains(Keys::tunnelport));
        QVERIFY(!c.t.prefs->contains(Keys::tunnelsecret));
        QVERIFY(!c.t.secrets.values.contains(Keys::tunnelsecret.name));
        // No password lies on disk, in the settings or in the private folder.
        c.t.prefs->flush();
        QVERIFY(QFileInfo::exists(c.t.settingsFile()));
        const QStringList files = filesUnder(c.t.dir.path());
        QVERIFY(files.contains(c.t.settingsFile()));
        for (const QString& file : files)
            QVERIFY2(!readFile(file).contains(vpnPassword.toUtf8()), qPrintable(file));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/auth.txt")));
    }

    // OpenVPN that ends by itself while Connecting or Connected leaves the tunnel
    // Disconnected with a notice.
    void childEndsByItself_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("wasConnected");
        QTest::addColumn<QString>("notice");
        QTest::newRow("malformed configuration")
            << QStringList{"Options error: Unrecognized option or missing or extra parameter(s) "
                           "in 42.ovpn:1: bogus (2.6.14)",
                           "Use --help for more information.", "@exit 1"}
            << false << failedNotice;
        QTest::newRow("silent exit while connecting")
            << QStringList{"@exit 0"} << false << failedNotice;
        QTest::newRow("exit after the tunnel came up")
            << QStringList{"Initialization Sequence Completed", "@await go", "@exit 0"} << true
            << failedNotice;
        // Its last report and its end arrive together: the report still counts, and
        // reaches the connection log.
        QTest::newRow("a fatal error as its last words")
            << QStringList{"Initialization Sequence Completed", "@await go",
                           "Exiting due to fatal error", "@exit 1"}
            << true << fatalNotice;
    }
    void childEndsByItself() {
        QFETCH(QStringList, script);
        QFETCH(bool, wasConnected);
        QFETCH(QString, notice);
        StandInClient c;
        const QString go = c.path(QStringLiteral("go"));
        script.replaceInStrings(QStringLiteral("@await go"), QStringLiteral("@await ") + go);
        c.setScript(script);
        QSignalSpy outcomes(c.t.ctx.status, &ConnectionStatus::happened);
        Tunnel& tunnel = c.tunnel();
        tunnel.connectTunnel(request());
        if (wasConnected) {
            QTRY_COMPARE(tunnel.phase(), Phase::Connected);
            QVERIFY(touch(go));
        }
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!tunnel.processLive());
        QTRY_VERIFY(!c.t.notices.isEmpty());
        QTRY_COMPARE(c.t.notices.last(), notice);
        QCOMPARE(outcomesOf(outcomes).last(), Outcome::Failed);
        if (notice == fatalNotice)
            QVERIFY(c.t.ctx.connectionLog->lines().contains(
                QStringLiteral("Exiting due to fatal error")));
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QVERIFY(!tunnel.counting());
        QCOMPARE(formatConnectedTime(tunnel.connectedTime()), QStringLiteral("00:00:00"));
    }

    // A failure line after success: the tunnel must not go on showing a dead tunnel.
    void failureWhileConnected_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("a later read")
            << QStringList{"Initialization Sequence Completed", "@await go",
                           "Exiting due to fatal error", "@hang"}
            << QStringList{connectedNotice, fatalNotice};
        // Sent at once after the success, so one read of the interface holds both.
        QTest::newRow("the same read")
            << QStringList{"Initialization Sequence Completed", "ERROR: command failed: x", "@hang"}
            << QStringList{connectedNotice, failedNotice};
    }
    void failureWhileConnected() {
        QFETCH(QStringList, script);
        QFETCH(QStringList, notices);
        StandInClient c;
        const QString go = c.path(QStringLiteral("go"));
        script.replaceInStrings(QStringLiteral("@await go"), QStringLiteral("@await ") + go);
        c.setScript(script);
        Tunnel& tunnel = c.tunnel();
        bool sawConnected = false;
        QObject watching; // gone before what it captures: the tunnel outlives this function
        connect(&tunnel, &Tunnel::changed, &watching,
                [&] { sawConnected = sawConnected || tunnel.connected(); });
        tunnel.connectTunnel(request());
        OurOpenVpn ours(tunnel);
        QTRY_VERIFY(sawConnected);
        QVERIFY(touch(go));
        QTRY_COMPARE(c.t.notices, notices);
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QCOMPARE(tunnel.connectedTime(), Tunnel::stoppedMark);
        QVERIFY(!tunnel.counting());
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QVERIFY(!c.t.prefs->contains(Keys::duration));
        QTRY_VERIFY(ours.endedOnRequest());
        QVERIFY(!tunnel.processLive());
        QCOMPARE(c.t.notices, notices); // the stop we asked for is no second failure
    }

    void failedStart_data() {
        QTest::addColumn<bool>("noProgram");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no OpenVPN anywhere") << true << QString();
        QTest::newRow("private folder blocked by a file") << false << "cannot create";
    }
    void failedStart() {
        QFETCH(bool, noProgram);
        QFETCH(QString, reason);
        TestContext t;
        t.window();
        t.openStore();
        const QByteArray path = qgetenv("PATH");
        if (noProgram) {
            qputenv("PATH", QFile::encodeName(t.dir.path()));
        } else {
            QFile blocker(t.dir.filePath(QStringLiteral("file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            t.ctx.tempDir = blocker.fileName() + QStringLiteral("/private");
        }
        Tunnel& tunnel = *t.ctx.tunnel;
        tunnel.connectTunnel(request());
        qputenv("PATH", path);
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QTRY_COMPARE(t.notices.size(), 1);
        QVERIFY2(t.notices.first().startsWith("Failed to start OpenVPN process: "),
                 qPrintable(t.notices.first()));
        QVERIFY2(t.notices.first().contains(reason), qPrintable(t.notices.first()));
        QVERIFY(!tunnel.processLive());
        QVERIFY(!tunnel.connecting());
    }

    // Closing the client lets OpenVPN run on, and keeps the connected time; the next
    // start takes that OpenVPN over, shows it Connected only once its management
    // interface says so (Reconnecting while it restarts), and can end it.
    void tunnelOutlivesTheClient_data() {
        QTest::addColumn<bool>("restarting");
        QTest::newRow("up") << false;
        QTest::newRow("restarting") << true;
    }
    void tunnelOutlivesTheClient() {
        QFETCH(bool, restarting);
        StandInClient c;
        OtherOpenVpn other(c.t.dir.path());
        const QString lost = c.path(QStringLiteral("lost"));
        const QString back = c.path(QStringLiteral("back"));
        c.setScript({"Initialization Sequence Completed", "@await " + lost,
                     "@state RECONNECTING,ping-restart", "@await " + back,
                     "Initialization Sequence Completed", "@hang"});
        c.tunnel().connectTunnel(request());
        QTRY_COMPARE(c.tunnel().phase(), Phase::Connected);
        if (restarting) {
            QVERIFY(touch(lost));
            QTRY_COMPARE(c.tunnel().phase(), Phase::Reconnecting);
        }
        const qint64 pid = c.tunnel().processId();
        QCOMPARE(pid, c.standIn.pid());
        const qint64 shown = c.tunnel().connectedTime();
        c.t.closeWindow();
        // The time shown, one second on, waits for the next start.
        QCOMPARE(c.t.reopenedStore()->get(Keys::duration), shown + 1);
        QVERIFY(running(pid));

        c.t.window();
        Tunnel& tunnel = c.tunnel();
        QCOMPARE(tunnel.phase(), Phase::Resuming);
        QVERIFY(tunnel.connecting());
        PhaseLog phases(tunnel);
        QTRY_COMPARE(tunnel.phase(), restarting ? Phase::Reconnecting : Phase::Connected);
        QCOMPARE(tunnel.processId(), pid);
        QVERIFY(tunnel.connected());
        QVERIFY(tunnel.connectedTime() >= shown + 1);
        if (restarting) {
            QVERIFY(!phases.seen.contains(Phase::Connected));
            QVERIFY(!tunnel.counting());
            QVERIFY(touch(back));
            QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        }
        QVERIFY(tunnel.counting());
        QCOMPARE(standInStarts(c.standIn), 1);

        tunnel.disconnectTunnel();
        QTRY_VERIFY(!running(pid));
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
        QVERIFY(!c.t.prefs->contains(Keys::tunnelprocessid));
        QVERIFY(other.running());
        QVERIFY(!c.t.notices.contains(failedNotice));
    }

    // A start of the client that finds a tunnel of the last session while the credential
    // store is locked, slow or absent. The socket of a Linux tunnel wants no password: the
    // store's silence does not matter. An interface that wants one (as Windows' does) waits
    // for the store, asking again, and takes the tunnel over once the password comes;
    // where no way in is left (none was kept, the store never answers, the one kept is
    // stale) the tunnel is ended in order and the user told, never silently.
    void takeOverWaitsForTheCredentialStore_data() {
        QTest::addColumn<bool>("password");   // the interface asks for a password
        QTest::addColumn<int>("silentReads"); // reads the store leaves unanswered; -1: all
        QTest::addColumn<QString>("kept");    // the password the store gives; empty: none
        QTest::addColumn<bool>("takenOver");

        QTest::newRow("a Unix socket without a password, the store silent")
            << false << -1 << QString() << true;
        QTest::newRow("was: the store answers at the second ask") << true << 1 << "right" << true;
        QTest::newRow("was: the store answers after asks left unanswered")
            << true << 3 << "right" << true;
        QTest::newRow("the store answers: no password was kept") << true << 1 << "" << false;
        QTest::newRow("the store never answers") << true << -1 << "right" << false;
        QTest::newRow("was: a stale password, told as a failed connect")
            << true << 0 << "stale" << false;
    }
    void takeOverWaitsForTheCredentialStore() {
        QFETCH(bool, password);
        QFETCH(int, silentReads);
        QFETCH(QString, kept);
        QFETCH(bool, takenOver);

        StandInClient c;
        c.t.closeWindow();
        c.t.ctx.timings.keychainReadMs = 20;
        c.t.ctx.timings.connectAttemptMs = silentReads < 0 && password ? 1000 : 30000;
        c.setScript({"Initialization Sequence Completed", "@hang"});
        // The tunnel of the last session: its OpenVPN, up, with its interface on a socket in
        // the private folder (and that interface's password in a file, as a stand-in for
        // Windows' standard input).
        const QString folder = c.path(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        c.t.ctx.tempDir = folder;
        const QString socket = folder + QStringLiteral("/management-0123456789abcdef.sock");
        QStringList args{"--config",
                         folder + "/42.ovpn",
                         "--auth-user-pass",
                         "--auth-nocache",
                         "--management",
                         socket,
                         "unix"};
        if (password) {
            const QString file = c.path(QStringLiteral("management-password"));
            QVERIFY(testhelpers::writeFile(file, "right\n"));
            args << file;
        }
        QProcess last;
        last.setProgram(c.t.ctx.installDir + QStringLiteral("/data/bin/openvpn"));
        last.setArguments(args + QStringList{"--script-security", "1"});
        last.setStandardOutputFile(QProcess::nullDevice());
        last.start();
        QVERIFY(last.waitForStarted());
        const qint64 pid = last.processId();
        QTRY_VERIFY(QFileInfo::exists(socket));
        PreferenceStore& before = *c.t.prefs;
        before.set(Keys::serviceid, QStringLiteral("42"));
        before.set(Keys::isconnected, 1);
        before.set(Keys::duration, 100);
        before.set(Keys::tunnelprocessid, pid);
        before.set(Keys::tunnelsocket, socket);
        before.set(Keys::tunnelstarttime, TunnelProcess::startTime(pid));
        if (password)
            before.set(Keys::tunnelpassword, 1);
        before.flush();

        // The next start, with the store as it is now.
        LateSecretStore store;
        store.silentReads = silentReads;
        if (!kept.isEmpty())
            store.values.insert(Keys::tunnelsecret.name, kept);
        PreferenceStore next(c.t.settingsFile(), &store);
        c.t.ctx.prefs = &next;
        auto restore = qScopeGuard([&c] {
            c.t.closeWindow();
            c.t.ctx.prefs = c.t.prefs.get();
        });
        c.t.window();
        Tunnel& tunnel = c.tunnel();

        if (takenOver) {
            QTRY_COMPARE(tunnel.phase(), Phase::Connected);
            QCOMPARE(tunnel.processId(), pid);
            QVERIFY(tunnel.connectedTime() >= 100);
            QVERIFY(running(pid));
            if (password)
                QCOMPARE(store.reads, silentReads + 1);
            tunnel.disconnectTunnel();
            QTRY_COMPARE(last.state(), QProcess::NotRunning);
            QCOMPARE(last.exitStatus(), QProcess::NormalExit);
            QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
            QVERIFY(!c.t.notices.contains(unreachableNotice));
            QVERIFY(!c.t.notices.contains(failedNotice));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(c.t.notices.contains(unreachableNotice), 10000);
        QTRY_COMPARE(last.state(), QProcess::NotRunning);
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!c.t.notices.contains(failedNotice));
        QVERIFY(!next.contains(Keys::tunnelprocessid));
        QVERIFY(!next.contains(Keys::isconnected));
        // A silent store was asked again, not taken for one without the password.
        if (silentReads < 0)
            QVERIFY2(store.reads > 2, qPrintable(QString::number(store.reads)));
        // A connect afterwards is an attempt of its own, with nothing of the take-over left.
        tunnel.connectTunnel(request());
        QTRY_COMPARE(tunnel.phase(), Phase::Connected);
        tunnel.disconnectTunnel();
        QTRY_COMPARE(tunnel.phase(), Phase::Disconnected);
    }

    // --- the service refresh, against the fake account service ---

    void serverChoice_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<int>("currentIndex");
        QTest::addColumn<qint64>("storedAfter");
        QTest::newRow("absent") << QVariant() << 0 << qint64(11);
        QTest::newRow("-1") << QVariant(-1) << 0 << qint64(11);
        QTest::newRow("no longer usable") << QVariant(12) << 0 << qint64(12);
        QTest::newRow("not listed") << QVariant(99) << 0 << qint64(99);
        QTest::newRow("usable, second") << QVariant(13) << 1 << qint64(13);
    }
    void serverChoice() {
        QFETCH(QVariant, stored);
        QFETCH(int, currentIndex);
        QFETCH(qint64, storedAfter);
        FakeAccountApi api;
        QVERIFY(api.listen());
        const QJsonArray servers{
            server(11, 1, "One", "Alpha", "127.0.0.1", "Online", "Enabled", "//f/a.svg", "A\n"),
            server(12, 1, "One", "Beta", "127.0.0.2", "Offline", "Enabled", "//f/b.svg", "B\n"),
            server(13, 2, "Two", "Gamma", "127.0.0.3", "Online", QString(), "//f/c.svg", "C\n")};
        api.setJson(detailPath, serviceDetail(42, servers));
        TestContext t(api.baseUrl());
        t.openStore();
        t.prefs->set(Keys::userid, QStringLiteral("5"));
        t.prefs->set(Keys::accesstoken, QStringLiteral("tok"));
        t.prefs->set(Keys::previousserverid, 13);
        if (stored.isValid())
            t.prefs->set(Keys::serverid, stored.toLongLong());
        t.window();
        Tunnel& tunnel = *t.ctx.tunnel;
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, tunnel, sweep, fakeapi::serviceRecord(42), 0, false);
        refresh.getServiceDetail();
        QVERIFY(refresh.loading());
        QTRY_VERIFY(!refresh.loading());
        QCOMPARE(refresh.servers().size(), 2);
        QCOMPARE(refresh.currentIndex(), currentIndex);
        QCOMPARE(refresh.recentIndex(), 1);
        QCOMPARE(t.prefs->get(Keys::serverid), storedAfter);
        const QString config = tunnel.configPathFor(42);
        QCOMPARE(readFile(config), currentIndex == 0 ? QByteArray("A\n") : QByteArray("C\n"));
        QCOMPARE(modeOf(config), 0600);
        const RecordedRequest r = api.lastRequest(detailPath);
        QCOMPARE(r.rawQuery, QByteArray("action=getservice&serviceid=42&userid=5"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(sweep.smartLocations().first().toObject().value("server_name").toString(),
                 QStringLiteral("Alpha"));
    }

    void recentIndex_data() {
        QTest::addColumn<QVariant>("previous");
        QTest::addColumn<int>("recent");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("no longer listed") << QVariant(77) << 0;
        QTest::newRow("the second") << QVariant(13) << 1;
    }
    void recentIndex() {
        QFETCH(QVariant, previous);
        QFETCH(int, recent);
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(detailPath, serviceDetail(42, {server(11, 1, "One", "Alpha", "127.0.0.1"),
                                                   server(13, 1, "One", "Gamma", "127.0.0.3")}));
        TestContext t(api.baseUrl());
        t.openStore();
        if (previous.isValid())
            t.prefs->set(Keys::previousserverid, previous.toLongLong());
        t.window();
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, *t.ctx.tunnel, sweep, {}, 42, true);
        refresh.getServiceDetail();
        QTRY_VERIFY(!refresh.loading());
        QCOMPARE(refresh.servers().size(), 2);
        QCOMPARE(refresh.recentIndex(), recent);
    }

    // Where a new connection screen picks up, by what the store says. No OpenVPN of ours
    // runs, so a tunnel marked up is not shown up, and its marks go.
    void resumesFromStore_data() {
        QTest::addColumn<bool>("bareId");
        QTest::addColumn<bool>("switchAsked");   // clickfromsever stored
        QTest::addColumn<qint64>("isconnected"); // -1: absent
        QTest::addColumn<bool>("connecting");
        QTest::newRow("nothing stored") << true << false << qint64(-1) << false;
        QTest::newRow("marked up, but no OpenVPN of ours runs")
            << false << false << qint64(1) << false;
        QTest::newRow("a switch from a server screen") << true << true << qint64(0) << true;
        QTest::newRow("a switch needs the bare id of a server screen")
            << false << true << qint64(0) << false;
        QTest::newRow("chosen but not up") << true << false << qint64(0) << false;
    }
    void resumesFromStore() {
        QFETCH(bool, bareId);
        QFETCH(bool, switchAsked);
        QFETCH(qint64, isconnected);
        QFETCH(bool, connecting);
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(detailPath, serviceDetail(42, {server(11, 1, "One", "Alpha", "127.0.0.1")}));
        TestContext t(api.baseUrl());
        PreferenceStore& store = t.openStore();
        store.set(Keys::duration, 3600);
        if (switchAsked)
            store.set(Keys::clickfromsever, 1);
        if (isconnected >= 0)
            store.set(Keys::isconnected, isconnected);
        // The client starts: its tunnel looks for an OpenVPN of ours to take over.
        t.window();
        Tunnel& tunnel = *t.ctx.tunnel;
        QCOMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!store.contains(Keys::isconnected));
        QVERIFY(!store.contains(Keys::duration));
        QSignalSpy shown(t.ctx.notices, &Notices::requested);
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, tunnel, sweep,
                               bareId ? QJsonObject() : fakeapi::serviceRecord(42), 42, bareId);
        QSignalSpy changed(&refresh, &ServiceRefresh::changed);
        refresh.start(&refresh);
        // The store answers on a later turn; the whole pick-up runs in that one turn, and
        // the service's answer cannot come before it ends.
        QVERIFY(changed.wait());
        QVERIFY(refresh.loading()); // the service is being loaded
        QCOMPARE(tunnel.connecting(), connecting);
        QCOMPARE(tunnel.switching(), connecting);
        QVERIFY(!tunnel.connected());
        QCOMPARE(formatConnectedTime(tunnel.connectedTime()), QStringLiteral("00:00:00"));
        QCOMPARE(shown.size(), connecting ? 1 : 0);
        if (connecting)
            QCOMPARE(shown.first().first().toString(),
                     QStringLiteral("Connecting to VPN... Please wait."));
        QVERIFY(api.waitForCount(detailPath, 1));
    }

    void failureReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("requests");
        QTest::newRow("a message")
            << QByteArray(R"({"success":false,"message":"Service suspended"})")
            << QStringList{"Service suspended"} << 1;
        QTest::newRow("Undefined: no notice")
            << QByteArray(R"({"success":false,"message":"Undefined index: server"})")
            << QStringList{} << 1;
        QTest::newRow("success as text, no message: a failed run, retried once")
            << QByteArray(R"({"success":"true"})") << QStringList{} << 2;
        QTest::newRow("not JSON: retried once") << QByteArray("<html>") << QStringList{} << 2;
        QTest::newRow("no usable server: retried once")
            << QByteArray(R"({"success":true,"service":{"server":[{"id":1,"status":"online"}]}})")
            << QStringList{} << 2;
    }
    void failureReplies() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, notices);
        QFETCH(int, requests);
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setAnswer(detailPath, fakeapi::raw(body, "application/json"));
        TestContext t(api.baseUrl());
        t.window();
        t.openStore();
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, *t.ctx.tunnel, sweep, {}, 42, true);
        testhelpers::AnswerWatch taken(t.ctx.network);
        refresh.getServiceDetail();
        QVERIFY(api.waitForCount(detailPath, requests));
        QTRY_VERIFY(!refresh.loading());
        // The last answer has been taken in; a further retry would be on the wire by now.
        QVERIFY(taken.waitFor(detailPath, requests));
        QVERIFY(api.roundTrip(t.network));
        QCOMPARE(api.count(detailPath), requests);
        QCOMPARE(t.notices, notices);
        QVERIFY(refresh.servers().isEmpty());
    }

    // The first request runs into the time limit, the retry succeeds; a switch waiting
    // for the load is given up in between, so the tunnel no longer shows Connecting.
    void timeoutThenRetry() {
        FakeAccountApi api;
        QVERIFY(api.listen());
        CannedAnswer slow =
            fakeapi::json(serviceDetail(42, {server(11, 1, "One", "Alpha", "127.0.0.1")}));
        slow.delayMs = 2000;
        api.setSequence(
            detailPath,
            {slow, fakeapi::json(serviceDetail(42, {server(11, 1, "One", "Alpha", "127.0.0.1")}))});
        TestContext t(api.baseUrl());
        t.ctx.timings.detailTimeoutMs = 200;
        t.openStore();
        t.window();
        Tunnel& tunnel = *t.ctx.tunnel;
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, tunnel, sweep, {}, 42, true);
        tunnel.beginSwitch(); // as a switch request leaves it, with no OpenVPN yet
        QVERIFY(tunnel.connecting());
        QList<bool> connectingSeen;
        QObject watching; // gone before what it captures
        connect(&tunnel, &Tunnel::changed, &watching,
                [&] { connectingSeen.append(tunnel.connecting()); });
        refresh.getServiceDetail();
        QTRY_COMPARE(refresh.servers().size(), 1);
        QCOMPARE(api.count(detailPath), 2);
        QVERIFY(connectingSeen.contains(false));
        QVERIFY(!tunnel.connecting());
        QVERIFY(!tunnel.switching());
    }

    // A switch asked for through the store, and the service answers with a failure: no
    // switch can follow, so the screen does not wait on one.
    void failureAnswerEndsAWaitingSwitch() {
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(detailPath, fakeapi::fail("Service suspended"));
        TestContext t(api.baseUrl());
        // "Connecting to VPN... Please wait." comes first; short notices keep it short.
        t.ctx.timings.switchNoticeMs = 50;
        t.openStore();
        t.window();
        t.prefs->set(Keys::clickfromsever, 1);
        Tunnel& tunnel = *t.ctx.tunnel;
        SmartLocationSweep sweep(*t.ctx.ping);
        ServiceRefresh refresh(t.ctx, tunnel, sweep, {}, 42, true);
        refresh.start(this);
        QTRY_VERIFY(tunnel.switching());
        QTRY_VERIFY(t.notices.contains(QStringLiteral("Service suspended")));
        QVERIFY(!tunnel.switching());
        QVERIFY(!tunnel.connecting());
    }

    // The limit reached while a switch is pending: no switch, the request stays stored.
    void limitReachedWithPendingSwitch() {
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(detailPath,
                    serviceDetail(42, {server(11, 1, "One", "Alpha", "127.0.0.1")}, 2, 2));
        StandInClient c(api.baseUrl());
        c.setScript({QStringLiteral("@hang")});
        c.t.prefs->set(Keys::clickfromsever, 1);
        c.t.prefs->set(Keys::isclickfromlocation, 1);
        c.t.prefs->set(Keys::isconnected, 0);
        Tunnel& tunnel = c.tunnel();
        SmartLocationSweep sweep(*c.t.ctx.ping);
        ServiceRefresh refresh(c.t.ctx, tunnel, sweep, {}, 42, true);
        tunnel.beginSwitch();
        refresh.getServiceDetail();
        QTRY_VERIFY(!refresh.loading());
        QTRY_COMPARE(c.t.notices,
                     QStringList{"Max connection reached. Contact support for more info."});
        // Past the wait a switch would have begun with the answer.
        QVERIFY(testhelpers::waitPastTimer(c.t.ctx.timings.reconnectMs));
        testhelpers::runQueued();
        QVERIFY(!tunnel.switching());
        QVERIFY(!tunnel.connecting());
        QCOMPARE(tunnel.phase(), Phase::Disconnected);
        QVERIFY(!tunnel.processLive());
        QVERIFY(!c.standIn.launched());
        QVERIFY(c.t.prefs->contains(Keys::clickfromsever));
        QVERIFY(c.t.prefs->contains(Keys::isclickfromlocation));
        QVERIFY(!c.t.prefs->contains(Keys::isconnected));
    }
};

QTEST_MAIN(TestTunnel)
#include "test_tunnel.moc"
