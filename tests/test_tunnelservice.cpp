// The request to OpenVPN's interactive service: what is sent, how its answers are read,
// and what the client does when the service is missing or its pipe is not the service's.
// The message forms run everywhere; the pipe cases run on Windows (under Wine here).

#include "platform/openvpnlauncher.h"
#include "platform/tunnelprocess.h"
#include "platform/tunnelservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include "platform/winapi.h"
#include <shellapi.h>
#endif

namespace {
QByteArray utf16(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
} // namespace

class TestTunnelService : public QObject {
    Q_OBJECT
private slots:
    void startupMessageIsThreeStrings() {
        const OpenVpnLaunch launch =
            openVpnLaunch(OsForm::Windows, R"(C:\Program Files\Tolvara)",
                          R"(C:\Users\Ann Lee\tunnel\7.ovpn)", {41000, QStringLiteral("stdin")});
        const QStringList options = serviceLaunchOptions(launch, QStringLiteral("tolvara-exit"));
        QCOMPARE(options.mid(options.size() - 4),
                 (QStringList{"--block-outside-dns", "--service", "tolvara-exit", "0"}));
        // The adapter the installer makes, by the name it gives it.
        QCOMPARE(options.mid(options.indexOf(QStringLiteral("--dev-node")), 2),
                 (QStringList{"--dev-node", "Tolvara"}));
        const QByteArray message = TunnelService::startupMessage(
            R"(C:\Users\Ann Lee\tunnel)", options, QStringLiteral("secret\n"));
        QCOMPARE(message.size() % 2, 0);
        QString text;
        for (qsizetype i = 0; i < message.size(); i += 2)
            text.append(QChar(char16_t(quint8(message[i]) | quint8(message[i + 1]) << 8)));
        const QStringList parts = text.split(QChar(0));
        // Three strings, each ended by a NUL.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral(R"(C:\Users\Ann Lee\tunnel)"));
        QVERIFY(
            parts[1].startsWith(QStringLiteral("--config \"C:\\Users\\Ann Lee\\tunnel\\7.ovpn\"")));
        QVERIFY(parts[1].contains(QStringLiteral("--management 127.0.0.1 41000 stdin")));
        QCOMPARE(parts[2], QStringLiteral("secret\n"));
        QCOMPARE(parts[3], QString());
    }

    // The switch that leaves the DNS guard out is a test build's alone: in the client's own
    // build nothing in the environment turns it off.
    void dnsGuardStaysWhateverTheEnvironmentSays() {
        const OpenVpnLaunch launch =
            openVpnLaunch(OsForm::Windows, R"(C:\Program Files\Tolvara)",
                          R"(C:\Users\ann\tunnel\7.ovpn)", {41000, QStringLiteral("stdin")});
        qputenv("TOLVARA_TEST_NO_DNS_GUARD", "1");
        const QStringList options = serviceLaunchOptions(launch, QStringLiteral("tolvara-exit"));
        qunsetenv("TOLVARA_TEST_NO_DNS_GUARD");
        QCOMPARE(options.count(QStringLiteral("--block-outside-dns")), 1);
    }

    void commandLineQuoting_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringList{"--config", "a.ovpn"} << "--config a.ovpn";
        QTest::newRow("space") << QStringList{"C:\\My Files\\a.ovpn"} << "\"C:\\My Files\\a.ovpn\"";
        QTest::newRow("empty") << QStringList{"--x", ""} << "--x \"\"";
        QTest::newRow("quote") << QStringList{"a\"b"} << "\"a\\\"b\"";
        QTest::newRow("backslashes before a quote")
            << QStringList{"a\\\\\"b"} << "\"a\\\\\\\\\\\"b\"";
        QTest::newRow("trailing backslash in quotes")
            << QStringList{"C:\\dir with space\\"} << "\"C:\\dir with space\\\\\"";
        QTest::newRow("backslashes elsewhere stay") << QStringList{R"(C:\a\b)"} << R"(C:\a\b)";
        QTest::newRow("metacharacters stay inside")
            << QStringList{"C:\\R&D %TEMP% ^x\\a.ovpn"} << "\"C:\\R&D %TEMP% ^x\\a.ovpn\"";
    }
    void commandLineQuoting() {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QCOMPARE(TunnelService::windowsCommandLine(args), line);
#ifdef Q_OS_WIN
        // What the program's own splitting gives back.
        const QString full = QStringLiteral("openvpn.exe ") + line;
        int count = 0;
        LPWSTR* argv = ::CommandLineToArgvW(reinterpret_cast<LPCWSTR>(full.utf16()), &count);
        QVERIFY(argv);
        QStringList back;
        for (int i = 1; i < count; ++i)
            back << QString::fromWCharArray(argv[i]);
        ::LocalFree(argv);
        QCOMPARE(back, args);
#endif
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("understood");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("process id") << utf16("0x00000000\n0x000004d2\nProcess ID") << true << true
                                    << qint64(1234) << 0u << "Process ID";
        QTest::newRow("process id, NUL at the end")
            << utf16(QStringLiteral("0x00000000\n0x10\nProcess ID") + QChar(0)) << true << true
            << qint64(16) << 0u << "Process ID";
        QTest::newRow("startup data refused")
            << utf16("0x20000001\nGetStartupData\nInvalid startup data") << true << false
            << qint64(0) << 0x20000001u << "Invalid startup data";
        QTest::newRow("options refused, message over lines")
            << utf16("0x20000001\nValidateOptions\nYou have specified a config file\nline two")
            << true << false << qint64(0) << 0x20000001u
            << "You have specified a config file\nline two";
        // Error answers as the service formats them: CR LF after each line, the system's
        // message (itself ending in CR LF) last.
        QTest::newRow("error, CR LF line ends")
            << utf16("0x00000005\r\nCreateProcessAsUser\r\nAccess is denied.\r\n") << true << false
            << qint64(0) << 5u << "Access is denied.";
        QTest::newRow("options refused, CR LF, no system message")
            << utf16("0x20000001\r\nYou have specified an option (--x) that may be used only "
                     "with admin approval.\r\n\r\n")
            << true << false << qint64(0) << 0x20000001u << QString();
        QTest::newRow("process id, CR LF") << utf16("0x00000000\r\n0x000004d2\r\nProcess ID\r\n")
                                           << true << true << qint64(1234) << 0u << "Process ID";
        QTest::newRow("openvpn ended with an error")
            << utf16("0x20000000\nOpenVPN exited with error: exit code = 1\n") << true << false
            << qint64(0) << 0x20000000u << QString();
        QTest::newRow("process id zero") << utf16("0x00000000\n0x0\nProcess ID") << false << false
                                         << qint64(0) << 0u << QString();
        QTest::newRow("not hex") << utf16("zero\n0x10\nProcess ID") << false << false << qint64(0)
                                 << 0u << QString();
        QTest::newRow("one line") << utf16("0x00000000") << false << false << qint64(0) << 0u
                                  << QString();
        QTest::newRow("odd length")
            << QByteArray("0\0x", 3) << false << false << qint64(0) << 0u << QString();
        QTest::newRow("empty") << QByteArray() << false << false << qint64(0) << 0u << QString();
    }
    void replies() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, understood);
        const auto reply = TunnelService::parseReply(bytes);
        QCOMPARE(reply.has_value(), understood);
        if (!reply)
            return;
        QTEST(reply->ok(), "ok");
        QTEST(reply->processId, "pid");
        QTEST(reply->code, "code");
        QTEST(reply->message, "message");
    }

    void missingServiceIsUnavailable() {
        // Linux has no such service at all; on Windows, one of this name is not installed.
        TunnelServiceRequest request(nullptr, QStringLiteral("TolvaraNoSuchService"),
                                     QStringLiteral("\\\\.\\pipe\\tolvara-no-such-service"));
        QSignalSpy failed(&request, &TunnelServiceRequest::failed);
        QSignalSpy started(&request, &TunnelServiceRequest::started);
        request.start(TunnelService::startupMessage("C:\\", {"--version"}, "x\n"), 5000);
        QVERIFY(failed.count() == 1 || failed.wait());
        QCOMPARE(failed.first().first().value<TunnelServiceRequest::Failure>(),
                 TunnelServiceRequest::Failure::Unavailable);
        QCOMPARE(started.count(), 0);
    }

#ifdef Q_OS_WIN
    void pipeOfAnotherProcessIsNotTrusted() {
        // A running service whose process is not the one serving the pipe: the pipe is ours
        // (this test's), as a program that took the name first would hold it.
        const QString name = QStringLiteral("\\\\.\\pipe\\tolvara-test-squatter-%1")
                                 .arg(QCoreApplication::applicationPid());
        HANDLE squatter = ::CreateNamedPipeW(
            reinterpret_cast<LPCWSTR>(name.utf16()), PIPE_ACCESS_DUPLEX,
            PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        QVERIFY(squatter != INVALID_HANDLE_VALUE);
        QString running;
        for (const char* candidate : {"RpcSs", "PlugPlay", "EventLog", "MountMgr"}) {
            if (TunnelService::state(QString::fromLatin1(candidate)) ==
                TunnelService::State::Running) {
                running = QString::fromLatin1(candidate);
                break;
            }
        }
        if (running.isEmpty()) {
            ::CloseHandle(squatter);
            QSKIP("no running service to borrow on this system");
        }
        TunnelServiceRequest request(nullptr, running, name);
        QSignalSpy failed(&request, &TunnelServiceRequest::failed);
        request.start(TunnelService::startupMessage("C:\\", {"--version"}, "x\n"), 5000);
        QVERIFY(failed.count() == 1 || failed.wait());
        QCOMPARE(failed.first().first().value<TunnelServiceRequest::Failure>(),
                 TunnelServiceRequest::Failure::Untrusted);
        // Nothing was sent to it.
        DWORD available = 0;
        ::PeekNamedPipe(squatter, nullptr, 0, nullptr, &available, nullptr);
        QCOMPARE(available, DWORD(0));
        ::CloseHandle(squatter);
    }

    // Our own service instance, as scripts/windows/test.sh registers it in the test's Wine
    // prefix with the real openvpn.exe and openvpnserv.exe of the test install.
    static bool serviceHere() {
        if (TunnelService::state() == TunnelService::State::Running)
            return true;
        if (qEnvironmentVariableIsSet("TOLVARA_TUNNEL_SERVICE_REQUIRED"))
            QTest::qFail("the tunnel service is not running", __FILE__, __LINE__);
        else
            QTest::qSkip("the tunnel service is not installed here", __FILE__, __LINE__);
        return false;
    }

    // The real openvpn.exe, started by the service with the client's own options, against
    // the real OpenVPN server scripts/windows/test.sh runs on 127.0.0.1 (its configuration
    // as the account API hands one out, its user name and password). Without the DNS guard
    // it comes up and ends on its exit event; with it, Wine's missing filtering platform is
    // what a Windows with its filtering engine off shows: OpenVPN's fatal report, and the
    // service's message that it ended with an error.
    void serviceStartsTheRealOpenVpn_data() {
        QTest::addColumn<bool>("dnsGuard");
        QTest::newRow("without the DNS guard: connects, ends on its event") << false;
        QTest::newRow("with the DNS guard: no filtering platform, OpenVPN gives up") << true;
    }
    void serviceStartsTheRealOpenVpn() {
        QFETCH(bool, dnsGuard);
        if (!serviceHere())
            return;
        const QString config = qEnvironmentVariable("TOLVARA_TEST_VPN_CONFIG");
        const QByteArray user = qgetenv("TOLVARA_TEST_VPN_USER");
        const QByteArray password = qgetenv("TOLVARA_TEST_VPN_PASSWORD");
        if (config.isEmpty() || user.isEmpty() || password.isEmpty())
            QFAIL("no test VPN server (TOLVARA_TEST_VPN_CONFIG, _USER, _PASSWORD)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const quint16 port = TunnelProcess::freeLoopbackPort();
        // A name of our own: the call under test is the service's, not the name's making.
        const QString eventName = QStringLiteral("tolvara-test-exit-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(port);
        TunnelService::ExitEvent exitEvent;
        QVERIFY(exitEvent.create(eventName));
        QStringList options = serviceLaunchOptions(
            openVpnLaunch(OsForm::Windows, QCoreApplication::applicationDirPath(), config,
                          {port, QStringLiteral("stdin")}),
            eventName);
        if (!dnsGuard)
            options.removeAll(QStringLiteral("--block-outside-dns"));
        TunnelServiceRequest request;
        QSignalSpy started(&request, &TunnelServiceRequest::started);
        QSignalSpy failed(&request, &TunnelServiceRequest::failed);
        QSignalSpy messages(&request, &TunnelServiceRequest::serviceMessage);
        request.start(TunnelService::startupMessage(QDir::toNativeSeparators(dir.path()), options,
                                                    QStringLiteral("interface-secret\n")),
                      30000);
        QVERIFY2(started.count() == 1 || started.wait(30000),
                 failed.isEmpty() ? "no answer" : qPrintable(failed.first().at(1).toString()));
        const qint64 pid = started.first().first().toLongLong();
        QVERIFY(TunnelProcess::isRunning(pid));

        // One command at a time, each after the answer to the one before: OpenVPN's Windows
        // read loop loses a command that follows another too soon while it holds.
        QTcpSocket management;
        // Until it listens; an OpenVPN that ended first says why through the service.
        QDeadlineTimer listening(30000);
        while (management.abort(), management.connectToHost(QHostAddress::LocalHost, port),
               !management.waitForConnected(1000)) {
            QVERIFY2(
                TunnelProcess::isRunning(pid),
                qPrintable(QStringLiteral("OpenVPN ended before it listened: ") +
                           (messages.isEmpty() ? QString() : messages.first().first().toString())));
            QVERIFY2(!listening.hasExpired(), "its management interface never listened");
        }
        QByteArray seen;
        // Waits on the event loop until the text arrives; false when the time runs out.
        const auto arrives = [&](const QByteArray& text, int ms) {
            QDeadlineTimer deadline(ms);
            while (!(seen += management.readAll()).contains(text)) {
                if (deadline.hasExpired())
                    return false;
                QTest::qWait(20);
            }
            return true;
        };
        const auto answer = [&](const QByteArray& line, const QByteArray& reply) {
            seen.clear();
            management.write(line + "\n");
            return arrives(reply, 30000);
        };
        // The one line of standard input was the management password.
        QVERIFY2(arrives("ENTER PASSWORD:", 30000), seen.constData());
        QVERIFY2(answer("interface-secret", "SUCCESS: password is correct"), seen.constData());
        QVERIFY2(answer("state on", "SUCCESS: real-time state notification set to ON"),
                 seen.constData());
        QVERIFY2(answer("hold release", "SUCCESS: hold release succeeded"), seen.constData());
        QVERIFY2(arrives(">PASSWORD:Need 'Auth' username/password", 30000), seen.constData());
        QVERIFY2(answer("username \"Auth\" " + user, "SUCCESS: 'Auth' username entered"),
                 seen.constData());
        seen.clear();
        QVERIFY2(answer("password \"Auth\" " + password, "SUCCESS: 'Auth' password entered"),
                 seen.constData());

        if (dnsGuard) {
            QVERIFY2(arrives(">FATAL:Blocking DNS failed!", 60000), seen.constData());
            QVERIFY(!seen.contains(",CONNECTED,"));
            QTRY_VERIFY_WITH_TIMEOUT(!TunnelProcess::isRunning(pid), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 30000);
            QVERIFY2(messages.first().first().toString().contains(
                         QStringLiteral("OpenVPN exited with error")),
                     qPrintable(messages.first().first().toString()));
            return;
        }
        QVERIFY2(arrives(",CONNECTED,SUCCESS,", 60000), seen.constData());
        // The event ends it in order: its management interface reports the exit first.
        seen.clear();
        QVERIFY(exitEvent.set());
        QVERIFY2(arrives(",EXITING,", 30000), seen.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!TunnelProcess::isRunning(pid), 30000);
        QVERIFY(messages.isEmpty());
    }

    void serviceRefusesWhatItCannotRead() {
        if (!serviceHere())
            return;
        TunnelServiceRequest request;
        QSignalSpy failed(&request, &TunnelServiceRequest::failed);
        // One string where three are due.
        request.start(utf16(QStringLiteral("C:\\") + QChar(0)), 30000);
        QVERIFY(failed.count() == 1 || failed.wait(30000));
        QCOMPARE(failed.first().first().value<TunnelServiceRequest::Failure>(),
                 TunnelServiceRequest::Failure::Refused);
    }
#endif
};

QTEST_GUILESS_MAIN(TestTunnelService)
#include "test_tunnelservice.moc"
