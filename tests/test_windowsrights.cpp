// What the client asks of Windows for its tunnel, checked against what Windows and OpenVPN's
// interactive service grant: the level at which the service's pipe is opened, the rights
// asked for on the OpenVPN the service starts, the rule that tells our OpenVPN from another
// program's, the system's TCP table read for the owner of a port or a connection, and the
// exit event's security. Wine checks none of these rights, so the values we choose are
// checked here as numbers on every system; the calls themselves run on real processes (the
// OpenVPN stand-in), and under Wine with the real service.

#include "platform/tunnelprocess.h"
#include "platform/tunnelservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_WIN
#include "platform/winapi.h"

#include <aclapi.h>
#include <sddl.h>
#endif

using TunnelProcess::Identity;
using TunnelProcess::WindowsObservation;
using TunnelProcess::WindowsTcpRow;

Q_DECLARE_METATYPE(TunnelProcess::Identity)
Q_DECLARE_METATYPE(TunnelProcess::WindowsObservation)

namespace {

QString standinProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral(TOLVARA_BINARY_DIR "/tests/standins/openvpn.exe");
#else
    return QStringLiteral(TOLVARA_BINARY_DIR "/tests/standins/openvpn");
#endif
}

// The OpenVPN stand-in, copied to a folder of its own (ours, or another product's), with
// its management interface listening on 127.0.0.1:port.
struct ListeningOpenVpn {
    QTemporaryDir dir;
    QProcess process;
    QString program;
    quint16 port = TunnelProcess::freeLoopbackPort();

    bool start(const QString& folder) {
        QDir().mkpath(dir.filePath(folder));
        program = QDir::cleanPath(
            dir.filePath(folder + QLatin1Char('/') + QFileInfo(standinProgram()).fileName()));
        if (!QFile::copy(standinProgram(), program))
            return false;
        process.start(program, {QStringLiteral("--management"), QStringLiteral("127.0.0.1"),
                                QString::number(port), QStringLiteral("stdin"),
                                QStringLiteral("--management-hold")});
        if (!process.waitForStarted())
            return false;
        process.write("interface-password\n");
        process.closeWriteChannel();
        return true;
    }
    // Connected to its interface once it listens; the socket stays open.
    bool connect(QTcpSocket& socket) {
        for (int i = 0; i < 300; ++i) {
            socket.abort();
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(1000))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    Identity identity() const {
        Identity id;
        id.pid = process.processId();
        id.port = port;
        id.startTime = TunnelProcess::startTime(id.pid);
        id.program = QDir::toNativeSeparators(program);
        return id;
    }
    ~ListeningOpenVpn() {
        process.kill();
        process.waitForFinished();
    }
};

// A port as Windows' TCP table holds it: network byte order in the low two bytes.
quint32 tablePort(quint16 port) {
    return qToBigEndian(port);
}
quint32 tableAddr(quint32 hostOrder) {
    return qToBigEndian(hostOrder);
}
constexpr quint32 loopback = 0x7f000001;
constexpr quint32 listening = 2;
constexpr quint32 established = 5;

} // namespace

class TestWindowsRights : public QObject {
    Q_OBJECT
private slots:
    // The service makes openvpn.exe's token from our impersonation token: it must be able
    // to impersonate us, but no further (delegation would let it act for us elsewhere).
    void pipeIsOpenedAtImpersonationLevel_data() {
        using namespace TunnelService::WindowsPipeFlags;
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("the level is stated (SQOS present)") << SqosPresent << SqosPresent;
        QTest::newRow("impersonation, not identification or delegation")
            << LevelMask << Impersonation;
        QTest::newRow("overlapped, for the event loop") << Overlapped << Overlapped;
        QTest::newRow("the token is taken as it is when we connect") << ContextTracking << 0u;
        QTest::newRow("privileges are not cut down") << EffectiveOnly << 0u;
    }
    void pipeIsOpenedAtImpersonationLevel() {
        QFETCH(quint32, mask);
        QFETCH(quint32, expected);
        QCOMPARE(TunnelService::pipeOpenFlags() & mask, expected);
    }

    // The service's DACL on the openvpn.exe it starts gives the user exactly serviceGrant:
    // whatever we ask for beyond it is refused on a real Windows, and then the tunnel
    // looks ended the moment it starts.
    void processRightsAreWithinTheServiceGrant_data() {
        using namespace TunnelProcess::WindowsRights;
        QTest::addColumn<quint32>("rights");
        QTest::newRow("watch (exit code, wait)") << toWatch;
        QTest::newRow("identify (image, creation time)") << toIdentify;
        QTest::newRow("end (terminate)") << toEnd;
        QTest::newRow("check and end through one handle") << (toWatch | toIdentify | toEnd);
    }
    void processRightsAreWithinTheServiceGrant() {
        using namespace TunnelProcess::WindowsRights;
        QFETCH(quint32, rights);
        QVERIFY(rights != 0);
        QCOMPARE(rights & ~serviceGrant, 0u);
        // The limited query right is not in the grant: asking for it would depend on
        // Windows deriving it from the full one.
        QCOMPARE(rights & ProcessQueryLimitedInformation, 0u);
    }

    // The rule that decides "ours" from what Windows shows of the process with the stored
    // id. After a reboot that id can be another product's openvpn.exe, which its own
    // service lets the user end too.
    void oursOnlyWhenImageTimeAndPortAgree_data() {
        QTest::addColumn<Identity>("stored");
        QTest::addColumn<WindowsObservation>("seen");
        QTest::addColumn<bool>("ours");
        Identity stored;
        stored.pid = 4242;
        stored.port = 41000;
        stored.startTime = 133500000000000000;
        stored.program = QStringLiteral(R"(C:\Program Files\Tolvara\data\bin\openvpn.exe)");
        WindowsObservation seen;
        seen.running = true;
        seen.image = stored.program;
        seen.startTime = stored.startTime;
        seen.portOwner = stored.pid;
        const auto with = [](auto value, auto change) {
            change(value);
            return value;
        };
        QTest::newRow("ours") << stored << seen << true;
        QTest::newRow("the image in other case and slashes") << stored << with(seen, [](auto& s) {
            s.image = QStringLiteral("c:/program files/TOLVARA/data/bin/OpenVPN.exe");
        }) << true;
        QTest::newRow("another product's openvpn.exe") << stored << with(seen, [](auto& s) {
            s.image = QStringLiteral(R"(C:\Program Files\OpenVPN\bin\openvpn.exe)");
        }) << false;
        QTest::newRow("a program beside ours") << stored << with(seen, [](auto& s) {
            s.image = QStringLiteral(R"(C:\Program Files\Tolvara\data\bin\openvpn.exe.old)");
        }) << false;
        QTest::newRow("the image cannot be read")
            << stored << with(seen, [](auto& s) { s.image.clear(); }) << false;
        QTest::newRow("began at another time (the id was used again)")
            << stored << with(seen, [](auto& s) { s.startTime += 10000000; }) << false;
        QTest::newRow("another process listens on the port")
            << stored << with(seen, [](auto& s) { s.portOwner = 5151; }) << false;
        QTest::newRow("nothing listens on the port")
            << stored << with(seen, [](auto& s) { s.portOwner = -1; }) << false;
        // Windows names every socket's owner: one without is not ours.
        QTest::newRow("no owner named, on a system that names them")
            << stored << with(seen, [](auto& s) { s.portOwner = 0; }) << false;
        // Wine names the owner of the asking process's sockets alone. Id, image and
        // creation time still name one process.
        QTest::newRow("no owner named, on a system that names none")
            << stored
            << with(seen,
                    [](auto& s) {
                        s.portOwner = 0;
                        s.ownersNamed = false;
                    })
            << true;
        QTest::newRow("no owner named, on a system that names none, another image")
            << stored
            << with(seen,
                    [](auto& s) {
                        s.portOwner = 0;
                        s.ownersNamed = false;
                        s.image = QStringLiteral(R"(C:\Program Files\OpenVPN\bin\openvpn.exe)");
                    })
            << false;
        QTest::newRow("it has ended")
            << stored << with(seen, [](auto& s) { s.running = false; }) << false;
        QTest::newRow("no start time was kept")
            << with(stored, [](auto& s) { s.startTime = 0; })
            << with(seen, [](auto& s) { s.startTime = 0; }) << false;
        QTest::newRow("no program to compare with")
            << with(stored, [](auto& s) { s.program.clear(); }) << seen << false;
        QTest::newRow("no port was kept")
            << with(stored, [](auto& s) { s.port = 0; }) << seen << false;
    }
    void oursOnlyWhenImageTimeAndPortAgree() {
        QFETCH(Identity, stored);
        QFETCH(WindowsObservation, seen);
        QTEST(TunnelProcess::isOursOnWindows(stored, seen), "ours");
    }

    // The TCP table as Windows gives it (MIB_TCPROW_OWNER_PID): the listener of a port
    // is the one on 127.0.0.1 in the listening state; the owner of a connection's other
    // end is the row whose local side is our peer and whose remote side is us.
    void tcpTableOwners() {
        const quint16 port = 41000;
        // 41000 is 0xa028: its row holds 0x28a0.
        QCOMPARE(tablePort(port), 0x28a0u);
        const QList<WindowsTcpRow> rows = {
            {listening, tableAddr(0), tablePort(port), 0, 0, 700}, // another, on 0.0.0.0
            {established, tableAddr(loopback), tablePort(port), tableAddr(loopback),
             tablePort(50000), 4242}, // our peer's end
            {established, tableAddr(loopback), tablePort(50000), tableAddr(loopback),
             tablePort(port), 100}, // our end
            {established, tableAddr(loopback), tablePort(port), tableAddr(loopback),
             tablePort(50001), 4242},                                      // someone else's
            {listening, tableAddr(loopback), tablePort(port), 0, 0, 4242}, // the interface
            {listening, tableAddr(loopback), port, 0, 0, 900},             // port in host order
        };
        QCOMPARE(TunnelProcess::windowsListenerOf(rows, port), qint64(4242));
        QCOMPARE(TunnelProcess::windowsListenerOf(rows, 41001), qint64(-1));
        QCOMPARE(TunnelProcess::windowsListenerOf(rows.mid(0, 4), port), qint64(-1));
        // A listener whose owner the table does not name.
        const QList<WindowsTcpRow> unnamed = {
            {listening, tableAddr(loopback), tablePort(port), 0, 0, 0}};
        QCOMPARE(TunnelProcess::windowsListenerOf(unnamed, port), qint64(0));
        QCOMPARE(TunnelProcess::windowsConnectionOwner(rows, tableAddr(loopback),
                                                       qToBigEndian(quint16(50000)),
                                                       tableAddr(loopback), qToBigEndian(port)),
                 qint64(4242));
        // A connection the table does not hold, and one whose other end is not loopback.
        QCOMPARE(TunnelProcess::windowsConnectionOwner(rows, tableAddr(loopback),
                                                       qToBigEndian(quint16(50002)),
                                                       tableAddr(loopback), qToBigEndian(port)),
                 qint64(-1));
        QCOMPARE(TunnelProcess::windowsConnectionOwner(rows, tableAddr(loopback),
                                                       qToBigEndian(quint16(50000)),
                                                       tableAddr(0x0a000001), qToBigEndian(port)),
                 qint64(-1));
    }

    // Real processes: the stand-in in our program's place is ours; the same program in
    // another product's folder, under the stored id and port, is not, and is not ended.
    void realProcessIsOursOnlyAsStored() {
        ListeningOpenVpn ours;
        QVERIFY(ours.start(QStringLiteral("Tolvara/data/bin")));
        QTcpSocket management;
        QVERIFY(ours.connect(management));
        const Identity stored = ours.identity();
        QVERIFY(stored.startTime > 0);
        QVERIFY(TunnelProcess::isRunning(stored.pid));
        QTRY_VERIFY(TunnelProcess::isOurOpenVpn(stored));

        // Wine names no owner for another process's socket (Windows names every one): there
        // the port and the connection say nothing, and the other checks decide alone.
        const bool ownersNamed = TunnelProcess::socketOwnersNamed();
        if (!ownersNamed)
            qInfo("the system names no owner of another process's socket");

            // Our connection's other end is that process (Windows: the TCP table; Linux looks
            // up Unix sockets only).
#ifdef Q_OS_WIN
        QVERIFY(TunnelProcess::connectionPeerIs(management.socketDescriptor(), stored.pid));
#endif
        if (ownersNamed)
            QVERIFY(!TunnelProcess::connectionPeerIs(management.socketDescriptor(),
                                                     QCoreApplication::applicationPid()));

        ListeningOpenVpn other;
        QVERIFY(other.start(QStringLiteral("Other VPN/bin")));
        QTcpSocket toOther;
        QVERIFY(other.connect(toOther));
        // What a take-over after a reboot may find: the stored id is now another
        // program's OpenVPN, listening on the stored port.
        Identity found = stored;
        found.pid = other.process.processId();
        found.port = other.port;
        found.startTime = TunnelProcess::startTime(found.pid);
        struct Case {
            const char* what;
            Identity identity;
        };
        Identity laterStart = stored;
        laterStart.startTime += 1;
        Identity otherPort = stored;
        otherPort.port = other.port;
        const QList<Case> notOurs = {
            {"another product's program", found},
            {"began at another time", laterStart},
            {"another port", otherPort},
        };
        for (const Case& c : notOurs) {
            if (!ownersNamed && c.identity.port != stored.port && c.identity.pid == stored.pid) {
                qInfo("%s: not told apart here, the system names no owner of the port", c.what);
                continue;
            }
            QVERIFY2(!TunnelProcess::isOurOpenVpn(c.identity), c.what);
            QVERIFY2(!TunnelProcess::endIfOurs(c.identity, true), c.what);
        }
        QVERIFY(other.process.state() == QProcess::Running);
        QVERIFY(ours.process.state() == QProcess::Running);

        // Ours is ended, and then no longer taken for ours.
        QVERIFY(TunnelProcess::endIfOurs(stored, true));
        QVERIFY(ours.process.waitForFinished(30000));
        QTRY_VERIFY(!TunnelProcess::isRunning(stored.pid));
        QVERIFY(!TunnelProcess::isOurOpenVpn(stored));
        QVERIFY(!TunnelProcess::endIfOurs(stored, true));
        QVERIFY(other.process.state() == QProcess::Running);
    }

    // The service's answers as it writes them: errors through FormatMessage, with CR LF
    // after each line; the refusal of an account outside its group names the group.
    void refusalOfAnAccountOutsideTheGroup_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("group");
        const QString option = QStringLiteral(
            "0x20000001\r\nYou have specified an option (--management) that may be used only "
            "with admin approval. This error may be avoided by adding your account to the "
            "\"%1\" group\r\n\r\n");
        QTest::newRow("an option")
            << option.arg(QStringLiteral("Tolvara VPN Users")) << "Tolvara VPN Users";
        QTest::newRow("the config file's place")
            << QStringLiteral("0x20000001\r\nYou have specified a config file location "
                              "(C:\\Users\\ann\\t\\7.ovpn relative to C:\\Users\\ann\\t) that "
                              "requires admin approval. This error may be avoided by adding "
                              "your account to the \"Tolvara VPN Users\" group\r\n")
            << "Tolvara VPN Users";
        QTest::newRow("another group name, as the service has it")
            << option.arg(QStringLiteral("VPN-Benutzer")) << "VPN-Benutzer";
        QTest::newRow("no group named")
            << QStringLiteral("0x20000001\nYou have specified an option (--x) that may be used "
                              "only with admin "
                              "approval.\n")
            << "Tolvara VPN Users";
        QTest::newRow("malformed request, same code")
            << QStringLiteral("0x20000001\r\nGetStartupData\r\n\r\n") << QString();
        QTest::newRow("another error")
            << QStringLiteral("0x00000005\r\nCreateProcessAsUser\r\nAccess is denied.\r\n")
            << QString();
    }
    void refusalOfAnAccountOutsideTheGroup() {
        QFETCH(QString, reply);
        QFETCH(QString, group);
        QByteArray bytes;
        for (const QChar c : std::as_const(reply)) {
            bytes.append(char(c.unicode() & 0xff));
            bytes.append(char(c.unicode() >> 8));
        }
        const auto parsed = TunnelService::parseReply(bytes);
        QVERIFY(parsed);
        QVERIFY(!parsed->ok());
        const std::optional<QString> refused = TunnelService::refusedForGroup(*parsed);
        QCOMPARE(refused.has_value(), !group.isEmpty());
        if (refused)
            QCOMPARE(*refused, group);
    }

    // The exit event ends the tunnel when set: only the user (openvpn.exe runs as the
    // user and opens it with all access) and SYSTEM may reach it.
    void exitEventSecurity() {
        const QString sid = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001");
        const QString sddl = TunnelService::ExitEvent::securityDescriptorFor(sid);
        QVERIFY2(sddl.startsWith(QLatin1String("D:P")), "inherits nothing");
        static const QRegularExpression ace(QStringLiteral("\\(([^)]*)\\)"));
        QStringList aces;
        for (const auto& m : ace.globalMatch(sddl))
            aces << m.captured(1);
        QCOMPARE(aces,
                 (QStringList{QStringLiteral("A;;GA;;;SY"), QStringLiteral("A;;GA;;;") + sid}));

        // Names nobody can foresee: not derived from a port, a user or a time.
        const QString a = TunnelService::ExitEvent::newName();
        const QString b = TunnelService::ExitEvent::newName();
        QVERIFY(a != b);
        QVERIFY(QRegularExpression(QStringLiteral("^tolvara-tunnel-[0-9a-f]{32}-exit$"))
                    .match(a)
                    .hasMatch());
#ifdef Q_OS_WIN
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        QVERIFY(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            reinterpret_cast<LPCWSTR>(sddl.utf16()), SDDL_REVISION_1, &descriptor, nullptr));
        ::LocalFree(descriptor);

        // Ours is made unset; a second make of the same name is refused, as is a name
        // someone else made first (who could set it).
        TunnelService::ExitEvent event;
        QVERIFY(event.create(a));
        QVERIFY(event.valid());
        TunnelService::ExitEvent again;
        QVERIFY(!again.create(a));
        HANDLE squatted =
            ::CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(b.utf16()));
        QVERIFY(squatted);
        TunnelService::ExitEvent onSquatted;
        QVERIFY(!onSquatted.create(b));
        ::CloseHandle(squatted);

        // Its descriptor as the system keeps it: the two entries, nothing else.
        HANDLE watcher =
            ::OpenEventW(SYNCHRONIZE | READ_CONTROL, FALSE, reinterpret_cast<LPCWSTR>(a.utf16()));
        QVERIFY(watcher);
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR kept = nullptr;
        QCOMPARE(::GetSecurityInfo(watcher, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, &dacl, nullptr, &kept),
                 DWORD(ERROR_SUCCESS));
        QVERIFY(dacl);
        QCOMPARE(int(dacl->AceCount), 2);
        ::LocalFree(kept);
        QCOMPARE(::WaitForSingleObject(watcher, 0), DWORD(WAIT_TIMEOUT));

        // A take-over opens it by the stored name and sets it.
        TunnelService::ExitEvent reopened;
        QVERIFY(reopened.open(a));
        QVERIFY(reopened.set());
        QCOMPARE(::WaitForSingleObject(watcher, 0), DWORD(WAIT_OBJECT_0));
        ::CloseHandle(watcher);
        TunnelService::ExitEvent missing;
        QVERIFY(!missing.open(TunnelService::ExitEvent::newName()));
#endif
    }

#ifdef Q_OS_WIN
    // Our instance of the service, as scripts/windows/test.sh registers it: the openvpn.exe
    // it starts watches our event, is recognised by its image, creation time and port,
    // and the management connection's other end is it.
    void serviceStartedOpenVpnIsOurs() {
        if (TunnelService::state() != TunnelService::State::Running) {
            if (qEnvironmentVariableIsSet("TOLVARA_TUNNEL_SERVICE_REQUIRED"))
                QFAIL("the tunnel service is not running");
            QSKIP("the tunnel service is not installed here");
        }
        const QString program =
            QSettings(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\OpenVPN$Tolvara"),
                      QSettings::NativeFormat)
                .value(QStringLiteral("exe_path"))
                .toString();
        QVERIFY(!program.isEmpty());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString config = QDir::toNativeSeparators(dir.filePath("client.ovpn"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Options alone: it holds before it opens anything.
        const QString log = QDir::toNativeSeparators(dir.filePath("openvpn.log"));
        file.write("dev null\nverb 3\nlog \"" + log.toUtf8().replace('\\', "\\\\") + "\"\n");
        file.close();
        // What OpenVPN said, when it did not get as far as it should.
        const auto said = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
        };
        const quint16 port = TunnelProcess::freeLoopbackPort();
        const QString eventName = TunnelService::ExitEvent::newName();
        TunnelService::ExitEvent exitEvent;
        QVERIFY(exitEvent.create(eventName));
        const QStringList options{"--config",
                                  config,
                                  "--management",
                                  "127.0.0.1",
                                  QString::number(port),
                                  "stdin",
                                  "--management-hold",
                                  "--service",
                                  eventName,
                                  "0"};
        TunnelServiceRequest request;
        QSignalSpy started(&request, &TunnelServiceRequest::started);
        QSignalSpy failed(&request, &TunnelServiceRequest::failed);
        request.start(TunnelService::startupMessage(QDir::toNativeSeparators(dir.path()), options,
                                                    QStringLiteral("interface-secret\n")),
                      30000);
        QVERIFY2(started.count() == 1 || started.wait(30000),
                 failed.isEmpty() ? "no answer" : qPrintable(failed.first().at(1).toString()));
        Identity id;
        id.pid = started.first().first().toLongLong();
        id.port = port;
        id.startTime = TunnelProcess::startTime(id.pid);
        id.program = program;
        QVERIFY(id.startTime > 0);
        QTcpSocket management;
        for (int i = 0; i < 300 && management.state() != QAbstractSocket::ConnectedState; ++i) {
            management.abort();
            management.connectToHost(QHostAddress::LocalHost, port);
            if (!management.waitForConnected(1000))
                QTest::qWait(50);
        }
        QVERIFY2(management.state() == QAbstractSocket::ConnectedState, said().constData());
        QVERIFY(TunnelProcess::isOurOpenVpn(id));
        QVERIFY(TunnelProcess::connectionPeerIs(management.socketDescriptor(), id.pid));
        Identity elsewhere = id;
        elsewhere.program = QStringLiteral(R"(C:\Program Files\OpenVPN\bin\openvpn.exe)");
        QVERIFY(!TunnelProcess::isOurOpenVpn(elsewhere));

        // It watches our event: set, it ends.
        QVERIFY(exitEvent.set());
        QTRY_VERIFY_WITH_TIMEOUT(!TunnelProcess::isRunning(id.pid), 30000);
        QVERIFY(!TunnelProcess::isOurOpenVpn(id));
    }
#endif
};

QTEST_GUILESS_MAIN(TestWindowsRights)
#include "test_windowsrights.moc"
