// The OpenVPN stand-in speaks OpenVPN's management interface as the client will meet it:
// over a plain socket, line by line, with nothing of the client's own code in between.

#include "fixtures/processhelpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testhelpers::readFile;
using testhelpers::writeFile;

namespace {

using Lines = QList<QByteArray>;

const QByteArray interfacePassword = "interface pw";
const qint64 suiteStart = QDateTime::currentSecsSinceEpoch();

quint16 freePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The stand-in in a folder of its own: its script, its log, its working folder.
struct Run {
    QTemporaryDir dir;
    testhelpers::StandInScript script;
    QProcess process;
    QByteArray out;
    const quint16 port = freePort();
    qint64 pid = 0;

    explicit Run(const QByteArray& text) : script(dir.path(), text) {
        process.setProgram(QStringLiteral(TOLVARA_OPENVPN_STANDIN));
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("UV_DCO_DISABLED"));
        process.setProcessEnvironment(env);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { out += process.readAllStandardOutput(); });
    }
    ~Run() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void setEnv(const QString& name, const QString& value) {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(name, value);
        process.setProcessEnvironment(env);
    }
    // The interface's password in a plain file: the source of choice where the test is
    // about something else.
    QString passwordFile() const {
        const QString file = path(QStringLiteral("management-password"));
        writeFile(file, interfacePassword + '\n');
        return file;
    }
    QStringList management(const QString& source) const {
        return {QStringLiteral("--management"), QStringLiteral("127.0.0.1"), QString::number(port),
                source};
    }
    void start(const QStringList& args) {
        process.setArguments(args);
        process.start();
        process.waitForStarted();
        pid = process.processId();
    }
    void go() const { writeFile(path(QStringLiteral("go")), {}); }
};

// A management client on a raw socket.
class Peer {
public:
    Peer() {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket,
                         [this] { m_received += m_socket.readAll(); });
    }

    // Once the stand-in listens.
    bool connectTo(quint16 port) {
        return QTest::qWaitFor(
            [&] {
                m_socket.abort();
                m_socket.connectToHost(QHostAddress::LocalHost, port);
                return m_socket.waitForConnected(2000);
            },
            10000);
    }
    bool prompted() {
        const QByteArray prompt = "ENTER PASSWORD:";
        if (!QTest::qWaitFor([&] { return m_received.size() >= prompt.size(); }) ||
            !m_received.startsWith(prompt))
            return false;
        m_received.remove(0, prompt.size());
        return true;
    }
    bool logIn(const QByteArray& password = interfacePassword) {
        if (!prompted())
            return false;
        send(password);
        return true;
    }
    void send(const QByteArray& line) { m_socket.write(line + '\n'); }

    // The next n lines, each ended by CR LF, with a time stamp of this run as "T".
    Lines take(int n) {
        // Short of n, what came is compared and the difference shown.
        (void)QTest::qWaitFor([&] { return m_received.count("\r\n") >= n; }, 10000);
        Lines lines;
        for (int i = 0; i < n; ++i) {
            const qsizetype end = m_received.indexOf("\r\n");
            if (end < 0)
                break;
            lines.append(stamped(m_received.left(end)));
            m_received.remove(0, end + 2);
        }
        return lines;
    }
    // A piece of a line has come, and no more.
    bool receivedUpTo(const QByteArray& end) {
        return QTest::qWaitFor([&] { return m_received.endsWith(end); }, 10000) &&
               !m_received.contains('\n');
    }
    // Whatever came beyond the lines taken.
    QByteArray pending() const { return m_received; }
    bool closedByPeer() {
        return QTest::qWaitFor(
            [&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    }
    void drop() { m_socket.abort(); }

private:
    static QByteArray stamped(const QByteArray& line) {
        static const QRegularExpression stamp(QStringLiteral("^(>STATE:|>LOG:)?(\\d+),"));
        const QRegularExpressionMatch m = stamp.match(QString::fromUtf8(line));
        if (!m.hasMatch() || m.captured(2).toLongLong() < suiteStart)
            return line;
        return m.captured(1).toUtf8() + "T," + line.mid(m.capturedEnd());
    }

    QTcpSocket m_socket;
    QByteArray m_received;
};

const QByteArray greeting =
    ">INFO:OpenVPN Management Interface Version 5 -- type 'help' for more info";

bool ended(const Run& run) {
    return QTest::qWaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 10000);
}

} // namespace

class TestOpenVpnStandIn : public QObject {
    Q_OBJECT

private slots:
    // A whole run as the client drives it: the interface's password from a FIFO or from
    // standard input, the hold, the histories, the credentials query, the script's log
    // and state, and the end on SIGTERM.
    void drivesARunOverTheInterface_data() {
        QTest::addColumn<bool>("fromStdin");
        QTest::newRow("password from a FIFO") << false;
        QTest::newRow("password from standard input") << true;
    }
    void drivesARunOverTheInterface() {
        QFETCH(bool, fromStdin);
        Run run("OpenVPN 2.6 starting\n@state WAIT,waiting\n@state AUTH\n"
                "Initialization Sequence Completed\n@hang\n");
        const QString fifo = run.path(QStringLiteral("password-fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The options in another order than the client's: they are found by name.
        const QStringList args =
            QStringList{QStringLiteral("--management-hold"), QStringLiteral("--config"),
                        QStringLiteral("my config.ovpn")} +
            run.management(fromStdin ? QStringLiteral("stdin") : fifo) +
            QStringList{QStringLiteral("--management-query-passwords"),
                        QStringLiteral("--auth-nocache"), QStringLiteral("--script-security"),
                        QStringLiteral("1")};
        run.start(args);
        if (fromStdin) {
            run.process.write(interfacePassword + '\n');
        } else {
            int fd = -1;
            // Opens once the stand-in has the other end open.
            QTRY_VERIFY((fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)) >=
                        0);
            const QByteArray line = interfacePassword + '\n';
            QCOMPARE(::write(fd, line.constData(), size_t(line.size())), line.size());
            ::close(fd);
        }

        Peer peer;
        QVERIFY(peer.connectTo(run.port));
        QVERIFY(peer.logIn());
        QCOMPARE(peer.take(3), (Lines{"SUCCESS: password is correct", greeting,
                                      ">HOLD:Waiting for hold release:0"}));
        // Held: the script has not begun, so the log is empty and the state the first.
        peer.send("log on all");
        QCOMPARE(peer.take(2), (Lines{"SUCCESS: real-time log notification set to ON", "END"}));
        peer.send("state on all");
        QCOMPARE(peer.take(3), (Lines{"SUCCESS: real-time state notification set to ON",
                                      "T,CONNECTING,,,,,,", "END"}));
        peer.send("username \"Auth\" early");
        QCOMPARE(peer.take(1), Lines{"ERROR: no username is currently needed at this time"});
        peer.send("hold release");
        QCOMPARE(peer.take(2), (Lines{"SUCCESS: hold release succeeded",
                                      ">PASSWORD:Need 'Auth' username/password"}));
        peer.send("bogus command");
        QCOMPARE(peer.take(1), Lines{"ERROR: unknown command, enter 'help' for more options"});
        QVERIFY(run.out.isEmpty());

        const QByteArray vpnPassword = "p\\a ss\"w";
        peer.send("username \"Auth\" \"vpn \\\"user\\\"\"");
        peer.send("password \"Auth\" \"p\\\\a ss\\\"w\"");
        QCOMPARE(peer.take(7),
                 (Lines{"SUCCESS: 'Auth' username entered, but not yet verified",
                        "SUCCESS: 'Auth' password entered, but not yet verified",
                        ">LOG:T,,OpenVPN 2.6 starting", ">STATE:T,WAIT,waiting,,,,,",
                        ">STATE:T,AUTH,,,,,,", ">LOG:T,,Initialization Sequence Completed",
                        ">STATE:T,CONNECTED,SUCCESS,,,,,"}));
        QTRY_COMPARE(run.out,
                     QByteArray("OpenVPN 2.6 starting\nInitialization Sequence Completed\n"));

        const QString cwd = QFileInfo(run.dir.path()).canonicalFilePath();
        const QByteArray passwordHash =
            QCryptographicHash::hash(vpnPassword, QCryptographicHash::Sha256).toHex();
        const QStringList noted{
            QStringLiteral("cwd=") + cwd, QStringLiteral("env UV_DCO_DISABLED=(unset)"),
            QStringLiteral("pid=%1").arg(run.pid), QStringLiteral("auth-user=vpn \"user\""),
            QStringLiteral("auth-password-sha256=") + QString::fromLatin1(passwordHash)};
        QCOMPARE(run.script.logLines(), args + noted);
        const QByteArray log = readFile(run.path(QStringLiteral("standin.log")));
        QVERIFY(!log.contains(interfacePassword));
        QVERIFY(!log.contains("ss\"w"));

        peer.send("signal SIGTERM");
        QCOMPARE(peer.take(3), (Lines{"SUCCESS: signal SIGTERM thrown",
                                      ">LOG:T,,SIGTERM[hard,] received, process exiting",
                                      ">STATE:T,EXITING,SIGTERM,,,,,"}));
        QVERIFY(peer.closedByPeer());
        QVERIFY(ended(run));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
    }

    // The script language of the shell stand-in, without the interface: output on stdout,
    // a pause, a wait for the test, a line in two pieces, the exit status.
    void playsAScriptWithoutTheInterface() {
        Run run("OpenVPN 2.6 starting\n@sleep 0.05\n@await go\n@split first half |and the rest\n"
                "@exit 3\nnever printed\n");
        run.setEnv(QStringLiteral("UV_DCO_DISABLED"), QStringLiteral("1"));
        const QStringList args{QStringLiteral("--config"), QStringLiteral("42.ovpn")};
        run.start(args);
        QTRY_COMPARE(run.out, QByteArray("OpenVPN 2.6 starting\n"));
        QCOMPARE(run.process.state(), QProcess::Running);
        run.go();
        QVERIFY(ended(run));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 3);
        QCOMPARE(run.out, QByteArray("OpenVPN 2.6 starting\nfirst half and the rest\n"));
        const QStringList noted{
            QStringLiteral("cwd=") + QFileInfo(run.dir.path()).canonicalFilePath(),
            QStringLiteral("env UV_DCO_DISABLED=1"), QStringLiteral("pid=%1").arg(run.pid),
            QStringLiteral("ended pid=%1").arg(run.pid)};
        QCOMPARE(run.script.logLines(), args + noted);
    }

    // A split log line reaches the client as one line in two writes, and the log's
    // history holds it whole.
    void splitLineArrivesInTwoPieces() {
        Run run("@await go\n@split first half |and the rest\n@hang\n");
        // Long enough that the test reads the first piece before the second comes.
        run.setEnv(QStringLiteral("TOLVARA_OPENVPN_STANDIN_SPLIT_MS"), QStringLiteral("400"));
        run.start(run.management(run.passwordFile()));
        Peer peer;
        QVERIFY(peer.connectTo(run.port));
        QVERIFY(peer.logIn());
        QCOMPARE(peer.take(2), (Lines{"SUCCESS: password is correct", greeting}));
        peer.send("log on");
        QCOMPARE(peer.take(1), Lines{"SUCCESS: real-time log notification set to ON"});
        run.go();
        QVERIFY(peer.receivedUpTo(",,first half "));
        // An answer waits for the line's end.
        peer.send("state");
        QCOMPARE(peer.take(3),
                 (Lines{">LOG:T,,first half and the rest", "T,CONNECTING,,,,,,", "END"}));
        QCOMPARE(run.out, QByteArray("first half and the rest\n"));
        peer.send("log on all");
        QCOMPARE(peer.take(3), (Lines{"SUCCESS: real-time log notification set to ON",
                                      "T,,first half and the rest", "END"}));
    }

    // Refused credentials end OpenVPN as a real one ends.
    void refusedCredentialsEndTheRun() {
        Run run("@refuse-auth\nnever printed\n");
        run.start(run.management(run.passwordFile()) +
                  QStringList{QStringLiteral("--management-query-passwords")});
        Peer peer;
        QVERIFY(peer.connectTo(run.port));
        QVERIFY(peer.logIn());
        QCOMPARE(peer.take(3), (Lines{"SUCCESS: password is correct", greeting,
                                      ">PASSWORD:Need 'Auth' username/password"}));
        peer.send("state on");
        peer.send("username \"Auth\" someone");
        peer.send("password \"Auth\" wrong");
        QCOMPARE(peer.take(5), (Lines{"SUCCESS: real-time state notification set to ON",
                                      "SUCCESS: 'Auth' username entered, but not yet verified",
                                      "SUCCESS: 'Auth' password entered, but not yet verified",
                                      ">PASSWORD:Verification Failed: 'Auth'",
                                      ">STATE:T,EXITING,auth-failure,,,,,"}));
        QVERIFY(peer.closedByPeer());
        QVERIFY(ended(run));
        QCOMPARE(run.process.exitCode(), 1);
        QCOMPARE(run.out, QByteArray("AUTH: Received control message: AUTH_FAILED\n"));
    }

    // What the script and the signals send to a client that has state reports on.
    void scriptAndSignalsReachTheClient_data() {
        QTest::addColumn<QByteArray>("scriptLine");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("connected") << QByteArray("Initialization Sequence Completed")
                                   << QByteArray() << Lines{">STATE:T,CONNECTED,SUCCESS,,,,,"};
        QTest::newRow("connected with errors")
            << QByteArray("Initialization Sequence Completed With Errors") << QByteArray()
            << Lines{">STATE:T,CONNECTED,ERROR,,,,,"};
        QTest::newRow("restart after a lost ping")
            << QByteArray("SIGUSR1[soft,ping-restart] received, process restarting") << QByteArray()
            << Lines{">STATE:T,RECONNECTING,ping-restart,,,,,"};
        QTest::newRow("scripted state") << QByteArray("@state ASSIGN_IP,10.8.0.2") << QByteArray()
                                        << Lines{">STATE:T,ASSIGN_IP,10.8.0.2,,,,,"};
        QTest::newRow("garbage") << QByteArray("@raw >BYTECOUNT:not,a number,at all")
                                 << QByteArray() << Lines{">BYTECOUNT:not,a number,at all"};
        QTest::newRow("restart by signal")
            << QByteArray() << QByteArray("signal SIGUSR1")
            << Lines{"SUCCESS: signal SIGUSR1 thrown", ">STATE:T,RECONNECTING,SIGUSR1,,,,,"};
        QTest::newRow("unknown signal")
            << QByteArray() << QByteArray("signal SIGBOGUS")
            << Lines{"ERROR: signal 'SIGBOGUS' is not a known signal type"};
    }
    void scriptAndSignalsReachTheClient() {
        QFETCH(QByteArray, scriptLine);
        QFETCH(QByteArray, command);
        QFETCH(Lines, expected);
        Run run("@await go\n" + (scriptLine.isEmpty() ? QByteArray() : scriptLine + '\n') +
                "@hang\n");
        run.start(run.management(run.passwordFile()));
        Peer peer;
        QVERIFY(peer.connectTo(run.port));
        QVERIFY(peer.logIn());
        QCOMPARE(peer.take(2), (Lines{"SUCCESS: password is correct", greeting}));
        peer.send("state on");
        QCOMPARE(peer.take(1), Lines{"SUCCESS: real-time state notification set to ON"});
        if (!command.isEmpty())
            peer.send(command);
        run.go();
        QCOMPARE(peer.take(int(expected.size())), expected);
        QCOMPARE(run.process.state(), QProcess::Running);
    }

    // One client at a time: a wrong password shuts only that client out, a client that
    // comes while another is logged in waits for it to go, and the script can drop its
    // client and run on for the next.
    void servesOneClientAtATime() {
        Run run("@state RELEASED\n@close-management\n@await go\n@state LATE\n@hang\n");
        run.start(run.management(run.passwordFile()) +
                  QStringList{QStringLiteral("--management-hold")});

        Peer intruder;
        QVERIFY(intruder.connectTo(run.port));
        QVERIFY(intruder.logIn("not the password"));
        QCOMPARE(intruder.take(1), Lines{"ERROR: bad password"});
        QVERIFY(intruder.closedByPeer());

        Peer first;
        QVERIFY(first.connectTo(run.port));
        QVERIFY(first.logIn());
        QCOMPARE(first.take(3), (Lines{"SUCCESS: password is correct", greeting,
                                       ">HOLD:Waiting for hold release:0"}));
        Peer second;
        QVERIFY(second.connectTo(run.port));
        first.send("state on all");
        QCOMPARE(first.take(3), (Lines{"SUCCESS: real-time state notification set to ON",
                                       "T,CONNECTING,,,,,,", "END"}));
        QVERIFY(second.pending().isEmpty());

        // The first client is lost; the second takes over, still held, with reports off.
        first.drop();
        QVERIFY(second.logIn());
        QCOMPARE(second.take(3), (Lines{"SUCCESS: password is correct", greeting,
                                        ">HOLD:Waiting for hold release:0"}));
        second.send("hold release");
        QCOMPARE(second.take(1), Lines{"SUCCESS: hold release succeeded"});
        QVERIFY(second.closedByPeer());
        QCOMPARE(second.pending(), QByteArray());
        QCOMPARE(run.process.state(), QProcess::Running);

        Peer third;
        QVERIFY(third.connectTo(run.port));
        QVERIFY(third.logIn());
        QCOMPARE(third.take(2), (Lines{"SUCCESS: password is correct", greeting}));
        third.send("state on all");
        QCOMPARE(third.take(4), (Lines{"SUCCESS: real-time state notification set to ON",
                                       "T,CONNECTING,,,,,,", "T,RELEASED,,,,,,", "END"}));
        run.go();
        QCOMPARE(third.take(1), Lines{">STATE:T,LATE,,,,,,"});
    }

    // The system's SIGTERM ends the stand-in; once it plays a hung OpenVPN, neither that
    // nor the interface's SIGTERM does, and only SIGKILL is left.
    void sigtermEndsItUnlessHung() {
        Run plain("@hang\n");
        plain.start({});
        QTRY_VERIFY(plain.script.launched());
        plain.process.terminate();
        QVERIFY(ended(plain));
        QCOMPARE(plain.process.exitStatus(), QProcess::CrashExit);

        Run hung("@ignore-sigterm\n@state HUNG\n@hang\n");
        hung.start(hung.management(hung.passwordFile()));
        Peer peer;
        QVERIFY(peer.connectTo(hung.port));
        QVERIFY(peer.logIn());
        QCOMPARE(peer.take(2), (Lines{"SUCCESS: password is correct", greeting}));
        peer.send("signal SIGTERM");
        QCOMPARE(peer.take(1), Lines{"SUCCESS: signal SIGTERM thrown"});
        QCOMPARE(::kill(pid_t(hung.pid), SIGTERM), 0);
        // An answer after the signal: it was taken and ignored.
        peer.send("state");
        QCOMPARE(peer.take(3), (Lines{"T,CONNECTING,,,,,,", "T,HUNG,,,,,,", "END"}));
        QCOMPARE(hung.process.state(), QProcess::Running);
        hung.process.kill();
        QVERIFY(ended(hung));
        QCOMPARE(hung.process.exitStatus(), QProcess::CrashExit);
    }

    // An interface that cannot listen ends the run, as OpenVPN's fatal error does.
    void portInUseIsFatal() {
        Run run("never printed\n");
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, run.port));
        run.start(run.management(run.passwordFile()));
        QVERIFY(ended(run));
        QCOMPARE(run.process.exitCode(), 1);
        QVERIFY2(run.out.startsWith("MANAGEMENT: Socket bind failed on local address "
                                    "[AF_INET]127.0.0.1:" +
                                    QByteArray::number(run.port)),
                 run.out.constData());
        QVERIFY(run.out.endsWith("\nExiting due to fatal error\n"));
    }
};

QTEST_GUILESS_MAIN(TestOpenVpnStandIn)
#include "test_openvpnstandin.moc"
