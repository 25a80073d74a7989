// The tunnel against a real OpenVPN server and a real OpenVPN client, inside the private
// network namespace that tests/run-netns.sh makes (ctest runs this suite through it). The
// client drives its OpenVPN through the management interface alone: the user name and
// password go over it, the state comes back over it, and the end is asked for over it.

#include "core/tunnel/connectionlog.h"
#include "core/tunnel/tunnel.h"
#include "core/tunnel/tunneloutput.h"
#include "fixtures/processhelpers.h"
#include "fixtures/realtunnelclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/vpnserver.h"
#include "fixtures/waits.h"
#include "platform/tunnelprocess.h"
#include "ui/screens/connectionscreen.h"
#include "ui/shell/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

using Client = RealTunnelClient;
using Phase = Tunnel::Phase;
using realtunnel::openvpnRuns;
using realtunnel::orderlyEnd;
using realtunnel::procEntry;
using testhelpers::connectButton;
using testhelpers::connectedTimeText;
using testhelpers::loaded;

const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");

// Write calls the process has made (its log lines, for an OpenVPN on dev null, whose
// packets go out through socket calls that are not counted here).
qint64 writeCalls(qint64 pid) {
    for (const QByteArray& line : procEntry(pid, "io").split('\n'))
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Every regular file under the folder (links and FIFOs left out: a FIFO would block the
// read) that holds the text.
QStringList filesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QFileInfo(path).isSymLink() && testhelpers::readFile(path).contains(text))
            found << path;
    }
    return found;
}

// Every TCP listener in the namespace, with its process ("users:((\"openvpn\",pid=N,...").
QString tcpListeners() {
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-ltnpH")});
    if (!ss.waitForFinished(10000))
        return QStringLiteral("ss did not answer");
    return QString::fromUtf8(ss.readAllStandardOutput());
}

// A program of another account (nobody) in the namespace: it listens on 127.0.0.1:port,
// counting who connects, and on "probe PATH" tries to open the Unix socket at PATH.
const char* const otherAccount = R"(
import select, socket, sys
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(8)
print("listening", flush=True)
accepted = 0
while True:
    ready, _, _ = select.select([listener, sys.stdin], [], [])
    if listener in ready:
        connection, _ = listener.accept()
        accepted += 1
        connection.close()
    if sys.stdin in ready:
        words = sys.stdin.readline().split()
        if not words or words[0] == "quit":
            print("accepted", accepted, flush=True)
            break
        probe = socket.socket(socket.AF_UNIX)
        try:
            probe.connect(words[1])
            print("connected", flush=True)
        except OSError as e:
            print("refused", e.errno, flush=True)
)";

// Run as a separate client process, on the test's settings file (the session it stored)
// and its account service: opens service 42's connection screen, taps connect once the
// service is loaded, says "connected PID" on stdout once the tunnel is up, and runs until
// it is killed.
int runHelper() {
    TestContext t(qEnvironmentVariable("TOLVARA_HELPER_API"));
    t.ctx.tempDir = qEnvironmentVariable("TOLVARA_HELPER_TEMP");
    t.ctx.installDir = qEnvironmentVariable("TOLVARA_HELPER_INSTALL");
    PreferenceStore store(qEnvironmentVariable("TOLVARA_HELPER_SETTINGS"), &t.secrets);
    t.ctx.prefs = &store;
    t.window();
    Tunnel& tunnel = *t.ctx.tunnel;
    bool told = false;
    QObject::connect(&tunnel, &Tunnel::changed, [&] {
        if (told || tunnel.phase() != Phase::Connected)
            return;
        told = true;
        std::printf("connected %lld\n", tunnel.processId());
        std::fflush(stdout);
    });
    store.whenOpen(&tunnel, [&](PreferenceStore&) {
        auto* s = new ConnectionScreen(t.ctx, qint64(42));
        t.ctx.navigator->push(s);
        auto tapped = std::make_shared<bool>(false);
        QObject::connect(
            &s->refresh(), &ServiceRefresh::changed, s,
            [s, tapped] {
                if (*tapped || !loaded(s))
                    return;
                *tapped = true;
                QTest::mouseClick(connectButton(s), Qt::LeftButton);
            },
            Qt::QueuedConnection);
    });
    return QApplication::exec();
}

} // namespace

class TestTunnelNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer server;

private slots:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
    }
    // No OpenVPN of a test outlives it: the server's is the only one left.
    void cleanup() { QTRY_VERIFY(realtunnel::openvpnProcessesBut({server.processId()}).isEmpty()); }

    // Up through the management interface (no credentials on the command line or in a
    // file: OpenVPN asked for them there), with the route the server pushes; the
    // Disconnect asks OpenVPN to end, which it does in order, taking its route down.
    void connectAndDisconnect() {
        const QString route = server.pushedRoute();
        QVERIFY2(!realtunnel::routes().contains(route), qPrintable(realtunnel::routes()));
        Client c(server.routedClientConfig(), server.password());
        ConnectionScreen* s = c.open();
        QTRY_VERIFY(loaded(s));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QTRY_COMPARE_WITH_TIMEOUT(s->statusText(), QStringLiteral("Tap to Disconnect"), 15000);
        QCOMPARE(c.tunnel().phase(), Phase::Connected);
        QCOMPARE(c.t->notices.last(), QStringLiteral("Connected to VPN."));
        QCOMPARE(c.store->get(Keys::isconnected), 1);
        QCOMPARE(c.store->get(Keys::previousserverid), 11);
        QCOMPARE(server.authAttempts().last(), QStringLiteral("vpnuser accepted"));

        const qint64 pid = c.tunnel().processId();
        QVERIFY(openvpnRuns(pid));
        QCOMPARE(c.store->get(Keys::tunnelprocessid), pid);
        // The management interface is a Unix socket in the private folder, found again
        // through the store; OpenVPN listens on no TCP port at all.
        const QList<QByteArray> args = procEntry(pid, "cmdline").split('\0');
        const qsizetype management = args.indexOf("--management");
        QVERIFY(management > 0);
        const QString socket = c.store->get(Keys::tunnelsocket).value_or(QString());
        QCOMPARE(QFileInfo(socket).absolutePath(), QFileInfo(c.t->ctx.tempDir).absoluteFilePath());
        QCOMPARE(args.value(management + 1), QFile::encodeName(socket));
        QCOMPARE(args.value(management + 2), QByteArray("unix"));
        QVERIFY(!c.store->contains(Keys::tunnelport));
        const QString listeners = tcpListeners();
        QVERIFY2(!listeners.contains(QStringLiteral("pid=%1,").arg(pid)), qPrintable(listeners));
        // The bare --auth-user-pass: the credentials come over the interface.
        QCOMPARE(args.value(args.indexOf("--auth-user-pass") + 1), QByteArray("--auth-nocache"));
        QVERIFY2(realtunnel::routes().contains(route), qPrintable(realtunnel::routes()));

        QTRY_VERIFY(c.tunnel().connectedTime() >= 2);
        QCOMPARE(connectedTimeText(s), formatConnectedTime(c.tunnel().connectedTime()));
        QCOMPARE(c.store->get(Keys::duration), c.tunnel().connectedTime());

        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QVERIFY(!c.store->contains(Keys::duration));
        QVERIFY(!c.store->contains(Keys::isconnected));
        QTRY_VERIFY(!openvpnRuns(pid));
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));
        QVERIFY2(!realtunnel::routes().contains(route), qPrintable(realtunnel::routes()));
        for (const char* key : {"tunnelprocessid", "tunnelport", "tunnelsocket", "tunnelsecret"})
            QVERIFY2(!c.store->contains(QString::fromLatin1(key)), key);
        // OpenVPN took its socket with it.
        QVERIFY(!QFileInfo::exists(socket));
        // The end was asked for: no failure came with it.
        testhelpers::runQueued();
        QCOMPARE(c.t->notices.last(), QStringLiteral("Connected to VPN."));
    }

    // The server refuses the password: the one failure notice, and OpenVPN gives up.
    void wrongPassword() {
        Client c(server.clientConfig(), QStringLiteral("wrong"));
        ConnectionScreen* s = c.tapConnect();
        QVERIFY(s);
        QTRY_VERIFY(!c.launched.isEmpty());
        const qint64 pid = c.launched.first();
        QTRY_COMPARE_WITH_TIMEOUT(c.t->notices.value(0), failedNotice, 15000);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(server.authAttempts().last(), QStringLiteral("vpnuser refused"));
        QVERIFY(!c.store->contains(Keys::isconnected));
        QTRY_VERIFY(!openvpnRuns(pid));
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QTRY_VERIFY(c.logHas(QStringLiteral("AUTH_FAILED")));
        // Its end, taken in, brought no second notice.
        testhelpers::runQueued();
        QCOMPARE(c.t->notices, QStringList{failedNotice});
    }

    // The VPN password reaches OpenVPN only over the management interface: in no file,
    // not on its command line or in its environment, not in the connection log. That
    // interface, a socket in the private folder, has no password of its own to leak.
    void passwordsStayOutOfFilesAndProcess() {
        Client c(server.clientConfig(), server.password());
        QVERIFY(c.connect());
        QCOMPARE(server.authAttempts().last(), QStringLiteral("vpnuser accepted"));
        const qint64 pid = c.tunnel().processId();
        QVERIFY(openvpnRuns(pid));
        QVERIFY(!c.store->contains(Keys::tunnelsecret));
        QVERIFY(!c.t->secrets.values.contains(Keys::tunnelsecret.name));
        QVERIFY(c.logHas(QStringLiteral("Initialization Sequence Completed")));
        c.t->prefs->flush();
        // The private folder: the configuration and the management socket.
        const QString socket = c.store->get(Keys::tunnelsocket).value_or(QString());
        QCOMPARE(
            QDir(c.t->ctx.tempDir)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("42.ovpn"), QFileInfo(socket).fileName()}));
        QVERIFY(QFile::exists(c.t->settingsFile()));

        for (const QByteArray& secret : {server.password().toUtf8()}) {
            // The test's folder holds the settings file, the private tunnel folder and the
            // install folder.
            const QStringList files = filesHolding(c.t->dir.path(), secret);
            QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1String(", "))));
            QVERIFY(!procEntry(pid, "cmdline").contains(secret));
            QVERIFY(!procEntry(pid, "environ").isEmpty());
            QVERIFY(!procEntry(pid, "environ").contains(secret));
            QVERIFY(c.logLines().filter(QString::fromUtf8(secret)).isEmpty());
        }
    }

    // Another account in the namespace learns nothing of the tunnel: a listener it plants
    // on a loopback port before the connect never hears from the client, through the
    // connect, a restart that takes the tunnel over and the disconnect; the socket's name
    // on OpenVPN's command line does it no good, since the private folder keeps it out.
    void managementChannelIsPrivate() {
        if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable() ||
            !QFileInfo(QStringLiteral("/usr/bin/setpriv")).isExecutable())
            QSKIP("needs /usr/bin/python3 and setpriv for the other account's program");
        Client c(server.clientConfig(), server.password());
        // Only the private folder keeps the other account out, not the test's folder.
        QFile::setPermissions(c.t->dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeGroup |
                                                   QFile::ExeOther);
        const quint16 port = TunnelProcess::freeLoopbackPort();
        QProcess other;
        other.start(QStringLiteral("/usr/bin/setpriv"),
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"),
                     QStringLiteral("-c"), QString::fromLatin1(otherAccount),
                     QString::number(port)});
        QVERIFY(other.waitForStarted());
        auto stop = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(other.canReadLine(), 10000);
        QCOMPARE(other.readLine().trimmed(), QByteArray("listening"));

        QVERIFY(c.connect());
        const qint64 pid = c.tunnel().processId();
        const QString socket = c.store->get(Keys::tunnelsocket).value_or(QString());
        QVERIFY(procEntry(pid, "cmdline").contains(QFile::encodeName(socket)));
        QVERIFY(!procEntry(pid, "cmdline").contains("127.0.0.1"));
        const QString listeners = tcpListeners();
        QVERIFY2(!listeners.contains(QStringLiteral("pid=%1,").arg(pid)), qPrintable(listeners));
        other.write("probe " + QFile::encodeName(socket) + '\n');
        QTRY_VERIFY(other.canReadLine());
        QCOMPARE(other.readLine().trimmed(), QByteArray("refused 13")); // EACCES

        c.t->closeWindow();
        c.t->window();
        ConnectionScreen* s = c.open();
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Connected, 15000);
        QCOMPARE(c.tunnel().processId(), pid);
        QTRY_VERIFY(loaded(s));
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY(!openvpnRuns(pid));

        other.write("quit\n");
        QTRY_VERIFY(other.canReadLine());
        QCOMPARE(other.readLine().trimmed(), QByteArray("accepted 0"));
    }

    // Folder names that a command shell would act on stay inside their argument, the
    // management socket's path among them.
    void folderWithShellCharacters() {
        Client c(server.clientConfig(), server.password(), [](AppContext& ctx) {
            ctx.tempDir =
                QFileInfo(ctx.tempDir).absolutePath() + QStringLiteral("/a & b %PATH% ^c 'd' $(x)");
        });
        QVERIFY(c.connect());
        QVERIFY(openvpnRuns(c.tunnel().processId()));
    }

    // The client is closed with the tunnel up and started again: the new client finds
    // its OpenVPN through the stored keys, shows it up with the time kept at the close,
    // and its Disconnect ends that OpenVPN in order.
    void restartTakesTheTunnelOver() {
        Client c(server.clientConfig(), server.password());
        QVERIFY(c.connect());
        QTRY_VERIFY(c.tunnel().connectedTime() >= 2);
        const qint64 pid = c.tunnel().processId();
        c.t->closeWindow();
        QVERIFY(openvpnRuns(pid));
        QCOMPARE(c.store->get(Keys::tunnelprocessid), pid);
        const qint64 stored = c.store->value(Keys::duration);
        QVERIFY(stored >= 3);

        // No tick moves the time between the take-over and the look at it.
        c.t->ctx.timings.tickMs = 60 * 60 * 1000;
        c.t->notices.clear();
        c.t->window();
        ConnectionScreen* s = c.open();
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Connected, 15000);
        QCOMPARE(c.tunnel().processId(), pid);
        QVERIFY(c.tunnel().counting());
        QCOMPARE(c.tunnel().connectedTime(), stored);
        QTRY_VERIFY(loaded(s));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Disconnect"));
        QCOMPARE(connectedTimeText(s), formatConnectedTime(stored));
        QVERIFY(!c.t->notices.contains(QStringLiteral("Connected to VPN.")));

        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY(!openvpnRuns(pid));
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(!c.store->contains(Keys::tunnelprocessid));
        QVERIFY(!c.t->notices.contains(failedNotice));
    }

    // Started again after its OpenVPN has gone: nothing to take over, so Disconnected,
    // and the keys that would have found it go.
    void restartAfterTheTunnelEnded() {
        Client c(server.clientConfig(), server.password());
        QVERIFY(c.connect());
        const qint64 pid = c.tunnel().processId();
        c.t->closeWindow();
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY(!openvpnRuns(pid));
        QCOMPARE(c.store->get(Keys::isconnected), 1);
        QVERIFY(c.store->contains(Keys::tunnelsocket));

        c.t->window();
        ConnectionScreen* s = c.open();
        QTRY_VERIFY(loaded(s));
        QCOMPARE(c.tunnel().phase(), Phase::Disconnected);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        for (const char* key : {"isconnected", "duration", "tunnelprocessid", "tunnelport",
                                "tunnelsocket", "tunnelsecret"})
            QVERIFY2(!c.store->contains(QString::fromLatin1(key)), key);
    }

    // A client process killed with the tunnel up: its OpenVPN runs on, even once it
    // writes to its output pipe whose reader is dead. Its management interface needs no
    // password that the killed client could have taken with it: the next start finds the
    // socket through the store, takes the tunnel over and can end it in order.
    void tunnelOutlivesAKilledClient() {
        Client c(server.clientConfig(), server.password());
        c.t->prefs->flush();
        const QString helperTemp = c.t->dir.filePath(QStringLiteral("helper-tmp"));
        QVERIFY(QDir().mkpath(helperTemp));

        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOLVARA_TUNNEL_HELPER", "1");
        env.insert("TOLVARA_HELPER_API", c.api.baseUrl());
        env.insert("TOLVARA_HELPER_TEMP", c.t->ctx.tempDir);
        env.insert("TOLVARA_HELPER_INSTALL", c.t->ctx.installDir);
        env.insert("TOLVARA_HELPER_SETTINGS", c.t->settingsFile());
        env.insert("TMPDIR", helperTemp); // its own test folder goes with ours
        env.insert("QT_QPA_PLATFORM", "offscreen");
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(QCoreApplication::applicationFilePath(), {});
        QTRY_VERIFY_WITH_TIMEOUT(helper.canReadLine() || helper.state() == QProcess::NotRunning,
                                 20000);
        const QByteArray line = helper.readLine().trimmed();
        QVERIFY2(line.startsWith("connected "), line.constData());
        const qint64 pid = line.mid(10).toLongLong();
        QVERIFY(openvpnRuns(pid));
        helper.kill();
        QTRY_COMPARE(helper.state(), QProcess::NotRunning);
        QVERIFY(openvpnRuns(pid));
        // OpenVPN prints its statistics, line by line, to the pipe nobody reads: a second
        // write is made only by a process the first did not end.
        const qint64 writes = writeCalls(pid);
        QVERIFY(writes >= 0);
        QCOMPARE(::kill(pid_t(pid), SIGUSR2), 0);
        QTRY_VERIFY(writeCalls(pid) >= writes + 2);
        QVERIFY(openvpnRuns(pid));

        // The next start of the client, with the settings the killed one left, and no
        // credential store answering (locked, or none at all): the socket needs none.
        c.t->closeWindow();
        c.t->secrets.available = false;
        std::unique_ptr<PreferenceStore> next = c.t->reopenedStore();
        QVERIFY(!next->secretsAvailable());
        QCOMPARE(next->get(Keys::tunnelprocessid), pid);
        QVERIFY(!next->contains(Keys::tunnelsecret));
        c.t->ctx.prefs = next.get();
        auto restore = qScopeGuard([&c] {
            c.t->closeWindow();
            c.t->ctx.prefs = c.t->prefs.get();
        });
        c.t->window();
        ConnectionScreen* s = c.open();
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Connected, 15000);
        QCOMPARE(c.tunnel().processId(), pid);
        QTRY_VERIFY(loaded(s));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Disconnect"));
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY(!openvpnRuns(pid));
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));
        QVERIFY(!c.t->notices.contains(failedNotice));
        for (const char* key : {"isconnected", "tunnelprocessid", "tunnelsocket"})
            QVERIFY2(!next->contains(QString::fromLatin1(key)), key);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TOLVARA_TUNNEL_HELPER"))
        return runHelper();
    TestTunnelNetns tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_tunnel_netns.moc"
