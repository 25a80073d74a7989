// Our OpenVPN as the system knows it: recognised again by its id only while it is still
// an OpenVPN of ours with our management endpoint, and ended by that id: real processes.

#include "fixtures/processhelpers.h"
#include "platform/tunnelprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

// The stand-in, started as the client starts OpenVPN, with its management interface on
// port; it answers nobody here, it only has to run.
struct RunningOpenVpn {
    QTemporaryDir dir;
    QProcess process;
    quint16 port = TunnelProcess::freeLoopbackPort();

    bool start() {
        const QString program = dir.filePath(QStringLiteral("openvpn"));
        if (!QFile::copy(QStringLiteral(TOLVARA_OPENVPN_STANDIN), program))
            return false;
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        const QString password = dir.filePath(QStringLiteral("pw"));
        QFile pw(password);
        if (!pw.open(QIODevice::WriteOnly) || pw.write("pw\n") != 3)
            return false;
        pw.close();
        process.start(program,
                      {QStringLiteral("--management"), QStringLiteral("127.0.0.1"),
                       QString::number(port), password, QStringLiteral("--management-hold")});
        return process.waitForStarted();
    }
    ~RunningOpenVpn() {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

class TestTunnelProcess : public QObject {
    Q_OBJECT
private slots:
    void recognisedOnlyWhileOurs() {
        RunningOpenVpn vpn;
        QVERIFY(vpn.start());
        const qint64 pid = vpn.process.processId();
        QVERIFY(TunnelProcess::isRunning(pid));
        // On a busy machine the new process may not yet show its own command line.
        QTRY_VERIFY(TunnelProcess::isOurOpenVpn(pid, vpn.port));
        // Another management port: another OpenVPN, not the one we started.
        QVERIFY(!TunnelProcess::isOurOpenVpn(pid, quint16(vpn.port + 1)));
        // A process id now taken by some other program.
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        QVERIFY(!TunnelProcess::isOurOpenVpn(other.processId(), vpn.port));
        other.kill();
        other.waitForFinished();
        // Nothing there at all.
        QVERIFY(!TunnelProcess::isOurOpenVpn(0, vpn.port));
        QVERIFY(!TunnelProcess::isOurOpenVpn(-1, vpn.port));
    }

    // Asked to end, it ends; what ended is no longer recognised, even before its parent
    // has collected it.
    void endedByItsId() {
        for (const bool force : {false, true}) {
            RunningOpenVpn vpn;
            QVERIFY(vpn.start());
            const qint64 pid = vpn.process.processId();
            QVERIFY(TunnelProcess::end(pid, force));
            QTRY_VERIFY(!TunnelProcess::isRunning(pid));
            QVERIFY(!TunnelProcess::isOurOpenVpn(pid, vpn.port));
            QTRY_COMPARE(vpn.process.state(), QProcess::NotRunning);
            QCOMPARE(vpn.process.exitStatus(), QProcess::CrashExit); // ended by its signal
        }
        QVERIFY(!TunnelProcess::end(0, true));
    }

    // The management interface on a Unix socket, as the real OpenVPN makes it: a connection
    // to it is shown to be that OpenVPN's and nobody else's, and the process is recognised
    // by that socket, its program and the time it began.
    void managementSocketPeer() {
        const QString openvpn = QStandardPaths::findExecutable(QStringLiteral("openvpn"),
                                                               {QStringLiteral("/usr/sbin"),
                                                                QStringLiteral("/usr/local/sbin"),
                                                                QStringLiteral("/sbin")});
        if (openvpn.isEmpty())
            QSKIP("the openvpn program is not installed");
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("management"));
        QProcess vpn;
        vpn.start(openvpn,
                  {QStringLiteral("--dev"), QStringLiteral("null"), QStringLiteral("--management"),
                   socket, QStringLiteral("unix"), QStringLiteral("--management-hold"),
                   QStringLiteral("--verb"), QStringLiteral("1")});
        QVERIFY(vpn.waitForStarted());
        const qint64 pid = vpn.processId();
        QTRY_VERIFY(QFile::exists(socket));
        QLocalSocket client;
        client.connectToServer(socket);
        QVERIFY(client.waitForConnected());
        const qintptr fd = client.socketDescriptor();
        QVERIFY(TunnelProcess::connectionPeerIs(fd, pid));
        QVERIFY(!TunnelProcess::connectionPeerIs(fd, QCoreApplication::applicationPid()));
        QVERIFY(!TunnelProcess::connectionPeerIs(fd, 0));
        QVERIFY(!TunnelProcess::connectionPeerIs(-1, pid));

        // A listener of another process at such a place is that process's, not OpenVPN's.
        QLocalServer squatter;
        QVERIFY(squatter.listen(dir.filePath(QStringLiteral("squatter"))));
        QLocalSocket toSquatter;
        toSquatter.connectToServer(squatter.fullServerName());
        QVERIFY(toSquatter.waitForConnected());
        QVERIFY(!TunnelProcess::connectionPeerIs(toSquatter.socketDescriptor(), pid));
        QVERIFY(TunnelProcess::connectionPeerIs(toSquatter.socketDescriptor(),
                                                QCoreApplication::applicationPid()));

        // A TCP connection is not looked up on Linux: never taken for anyone's.
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
        QTcpSocket toTcp;
        toTcp.connectToHost(QHostAddress::LocalHost, tcp.serverPort());
        QVERIFY(toTcp.waitForConnected());
        QVERIFY(!TunnelProcess::connectionPeerIs(toTcp.socketDescriptor(),
                                                 QCoreApplication::applicationPid()));

        TunnelProcess::Identity ours;
        ours.pid = pid;
        ours.socketPath = socket;
        ours.startTime = TunnelProcess::startTime(pid);
        ours.program = openvpn;
        QVERIFY(ours.startTime > 0);
        QVERIFY(TunnelProcess::isOurOpenVpn(ours));
        struct Case {
            const char* what;
            std::function<void(TunnelProcess::Identity&)> change;
        };
        const QList<Case> others = {
            {"another socket",
             [&](auto& id) { id.socketPath = dir.filePath(QStringLiteral("x")); }},
            {"a TCP port instead", [](auto& id) { id.socketPath.clear(), id.port = 1194; }},
            {"no endpoint", [](auto& id) { id.socketPath.clear(); }},
            {"began at another time", [](auto& id) { ++id.startTime; }},
            {"another program", [](auto& id) { id.program = QStringLiteral("/opt/x/openvpn"); }},
        };
        for (const Case& c : others) {
            TunnelProcess::Identity id = ours;
            c.change(id);
            QVERIFY2(!TunnelProcess::isOurOpenVpn(id), c.what);
        }
        vpn.kill();
        QVERIFY(vpn.waitForFinished());
        QVERIFY(!TunnelProcess::isOurOpenVpn(ours));
    }

    void freePortsAreFree() {
        const quint16 port = TunnelProcess::freeLoopbackPort();
        QVERIFY(port != 0);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, port));
    }
};

QTEST_GUILESS_MAIN(TestTunnelProcess)
#include "test_tunnelprocess.moc"
