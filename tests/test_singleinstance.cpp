// One client per user and settings location, over real local sockets and named pipes: the
// name each start derives, what the first client answers, what a later start makes of
// whatever holds the name (a client of ours in another process, one that hangs, a socket
// left by a killed client, a pipe or socket someone else made first), and a request to
// quit, and the real executable's --quit without any plugin. On Unix every case runs with
// the socket in the user's runtime folder and, where there is none, in the shared
// temporary folder. Two real executables at once, and one killed with SIGKILL, are in
// test_faults.
//
// Another account cannot be staged on Windows under Wine (every process runs as the same
// administrator there), nor on Unix without root: what another account's pipe or socket
// brings about (a refusal) is shown with a listener of this user that is no client of
// ours, which the start refuses for the same reason.

#include "core/store/preferencestore.h"
#include "platform/singleinstance.h"
#include "platform/winapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Long enough for a loaded machine; only a start that meets a hung client waits it out.
constexpr int answerMs = 10000;
// What a start waits for a holder that will never answer: any wait gives the same role.
constexpr int hungMs = 200;
// Makes this program a client that holds the given name (see holdName).
const char* const holdVariable = "TOLVARA_TEST_HOLD_NAME";
// With "stranger": a listener of this user under the name that is no client of ours.
const char* const holdAsVariable = "TOLVARA_TEST_HOLD_AS";

QString uniqueName() {
    return SingleInstance::nameFor(
        {QStringLiteral("tester"), QString(), QByteArray(), QUuid::createUuid().toString()});
}

// Sends bytes to the listening client as another start would, and returns what it sent
// until it closed the connection; a listener that keeps it open is read up to its first
// line.
QByteArray send(const QString& serverName, const QByteArray& bytes, bool keepsOpen = false) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(answerMs))
        return "<not connected>";
    QSignalSpy closed(&socket, &QLocalSocket::disconnected);
    QByteArray answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.write(bytes);
    if (keepsOpen) {
        if (!QTest::qWaitFor([&] { return answer.endsWith('\n') || !closed.isEmpty(); }, answerMs))
            return "<no answer>";
        return closed.isEmpty() ? answer : answer + "<closed>";
    }
    if (!closed.wait(answerMs))
        return "<still open>";
    return answer + socket.readAll();
}

#ifdef Q_OS_UNIX
// The permission bits of a file, or -1 when it does not exist.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The socket file behind a server name.
QString fileOf(const QString& serverName) {
    return QDir::isAbsolutePath(serverName) ? serverName
                                            : QDir::cleanPath(QDir::tempPath()) + u'/' + serverName;
}
QString fileOf(const SingleInstance& instance) {
    return fileOf(instance.serverName());
}

// What a client killed with SIGKILL leaves: a socket file that nobody listens on.
bool leaveDeadSocket(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (file.size() >= qsizetype(sizeof(addr.sun_path)))
        return false;
    std::copy(file.begin(), file.end(), addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}
#else
std::wstring pipePath(const QString& name) {
    return (QStringLiteral("\\\\.\\pipe\\") + name).toStdWString();
}
#endif

// A listener of this user that holds the name and answers every line with one that no
// client of ours says.
int holdAsStranger(int argc, char** argv, const QString& name) {
    QCoreApplication app(argc, argv);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(SingleInstance(name).serverName()))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("who?\n");
            });
    });
    std::fputs("first\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// This program as the client that holds a name: it answers like the real client, prints
// "first" once it listens and "shown" for each request for its window, and ends when asked
// to quit.
int holdName(int argc, char** argv, const QString& name) {
    if (qEnvironmentVariable(holdAsVariable) == u"stranger")
        return holdAsStranger(argc, argv, name);
    QCoreApplication app(argc, argv);
    SingleInstance instance(name);
    if (instance.claim(answerMs) != SingleInstance::Role::First)
        return 3;
    QObject::connect(&instance, &SingleInstance::showRequested, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
    QObject::connect(&instance, &SingleInstance::quitRequested, &app, &QCoreApplication::quit);
    std::fputs("first\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// What holds the name before a start asks for it.
enum class Holder {
    Nobody,
    Client,                // a client of ours in another process
    HungClient,            // a listener of this user that accepts and never answers
    Stranger,              // a listener of this user, in another process, that is no client
    DeadSocket,            // Unix: the socket file of a killed client
    OtherAccountsSocket,   // Unix: a socket file of another account
    OtherAccountsListener, // Unix: a file of ours, bound by a process of another account
    RawPipe,               // Windows: a pipe created before ours that never answers
    BusyPipe,              // Windows: a pipe whose one instance is taken
};

class NameHolder {
public:
    NameHolder() = default;
    NameHolder(const NameHolder&) = delete;
    NameHolder& operator=(const NameHolder&) = delete;
    ~NameHolder() {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(answerMs);
        }
#ifdef Q_OS_WIN
        for (HANDLE handle : {m_peer, m_pipe})
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
#endif
    }

    static bool possible(Holder kind) {
#ifdef Q_OS_UNIX
        if (kind == Holder::OtherAccountsSocket || kind == Holder::OtherAccountsListener)
            return ::geteuid() == 0;
#else
        Q_UNUSED(kind);
#endif
        return true;
    }

    // Takes name (the start's serverName is where it listens) as kind says.
    bool hold(Holder kind, const QString& name, const QString& serverName) {
        switch (kind) {
        case Holder::Nobody:
            return true;
        case Holder::Client:
            return startClient(name, false);
        case Holder::Stranger:
            return startClient(name, true);
        case Holder::HungClient:
            return m_listener.listen(serverName);
#ifdef Q_OS_UNIX
        case Holder::DeadSocket:
            return leaveDeadSocket(fileOf(serverName));
        case Holder::OtherAccountsSocket:
            return m_listener.listen(serverName) &&
                   ::chown(QFile::encodeName(fileOf(serverName)).constData(), 65534, 65534) == 0;
        case Holder::OtherAccountsListener:
            return bindAsAnotherAccount(serverName);
#else
        case Holder::RawPipe:
            m_pipe = ::CreateNamedPipeW(pipePath(name).c_str(), PIPE_ACCESS_DUPLEX,
                                        PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0,
                                        0, nullptr);
            return m_pipe != INVALID_HANDLE_VALUE;
        case Holder::BusyPipe:
            m_pipe = ::CreateNamedPipeW(pipePath(name).c_str(), PIPE_ACCESS_DUPLEX,
                                        PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
            m_peer = ::CreateFileW(pipePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
            return m_pipe != INVALID_HANDLE_VALUE && m_peer != INVALID_HANDLE_VALUE;
#endif
        default:
            return false;
        }
    }

    // The client's output so far.
    QByteArray clientOutput() {
        // Windows writes a text stream's line ends as CR LF.
        m_output += m_client.readAllStandardOutput().replace('\r', "");
        return m_output;
    }
    QProcess& client() {
        return m_client;
    }

    // Whether a listener of this suite was sent anything: a start must not say a word to
    // a listener that is not ours.
    bool listenerHeardNothing() {
        // Taken already when a test turned the event loop.
        if (!m_listener.hasPendingConnections() && !m_listener.waitForNewConnection(answerMs))
            return true;
        QLocalSocket* seen = m_listener.nextPendingConnection();
        if (seen->state() == QLocalSocket::ConnectedState && !seen->waitForDisconnected(answerMs))
            return false;
        return seen->readAll().isEmpty();
    }

private:
    bool startClient(const QString& name, bool stranger) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(holdVariable), name);
        if (stranger)
            env.insert(QString::fromLatin1(holdAsVariable), QStringLiteral("stranger"));
        m_client.setProcessEnvironment(env);
        m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_client.start(QCoreApplication::applicationFilePath(), {});
        return QTest::qWaitFor(
                   [&] {
                       return clientOutput().contains('\n') ||
                              m_client.state() == QProcess::NotRunning;
                   },
                   answerMs * 3) &&
               clientOutput() == "first\n";
    }

#ifdef Q_OS_UNIX
    // Root binds the socket as another account and hands the file to itself: the file
    // passes the owner check, the process behind it does not.
    bool bindAsAnotherAccount(const QString& serverName) {
        const QString path = fileOf(serverName);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        struct stat before {};
        if (::stat(folder.constData(), &before) != 0 || ::chmod(folder.constData(), 0777) != 0)
            return false;
        bool listening = false;
        if (::seteuid(65534) == 0) {
            listening = m_listener.listen(serverName);
            listening = ::seteuid(0) == 0 && listening;
        }
        ::chmod(folder.constData(), before.st_mode & 07777);
        return listening && ::chown(QFile::encodeName(path).constData(), 0, 0) == 0;
    }
#endif

    QProcess m_client;
    QByteArray m_output;
    QLocalServer m_listener;
#ifdef Q_OS_WIN
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    HANDLE m_peer = INVALID_HANDLE_VALUE;
#endif
};

} // namespace

Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(SingleInstance::NameInputs)

class TestSingleInstance : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

    static void addHolderRow(const char* name, Holder holder, int waitMs, SingleInstance::Role role,
                             bool quitAnswer) {
        QTest::newRow(name) << holder << waitMs << role << quitAnswer;
    }
    // Each holder of the name: the role a start takes, and whether asking it to quit
    // leaves no client of ours running there.
    static void addHolderRows() {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<SingleInstance::Role>("role");
        QTest::addColumn<bool>("quitAnswer");
        using Role = SingleInstance::Role;
        addHolderRow("nobody", Holder::Nobody, answerMs, Role::First, true);
        addHolderRow("a client of ours", Holder::Client, answerMs, Role::Second, true);
        addHolderRow("a client that hangs", Holder::HungClient, hungMs, Role::Unresponsive, false);
        // Something else holds the name, and a client of ours may run behind it: neither
        // "no client" nor a reason to run beside it.
        addHolderRow("a listener that is no client of ours", Holder::Stranger, answerMs,
                     Role::Refused, false);
#ifdef Q_OS_UNIX
        addHolderRow("a socket left by a killed client", Holder::DeadSocket, answerMs, Role::First,
                     true);
        addHolderRow("another account's socket", Holder::OtherAccountsSocket, answerMs,
                     Role::Refused, false);
        addHolderRow("another account's listener behind a file of ours",
                     Holder::OtherAccountsListener, answerMs, Role::Refused, false);
#else
        // The pipe's first instance holds the name: ours could only be another instance of
        // it, so the start does not take it. This one is of this user and session, so it
        // is asked, and says nothing.
        addHolderRow("a pipe made before ours", Holder::RawPipe, hungMs, Role::Unresponsive, false);
        // Our client always keeps an instance free: this pipe is someone else's.
        addHolderRow("a pipe with no instance free", Holder::BusyPipe, hungMs, Role::Refused,
                     false);
#endif
    }

private Q_SLOTS:
    void initTestCase_data() {
        QTest::addColumn<bool>("runtimeFolder");
#ifdef Q_OS_UNIX
        QTest::newRow("runtime folder") << true;
        QTest::newRow("temporary folder") << false;
#else
        QTest::newRow("named pipe") << false;
#endif
    }
    void init() {
        QFETCH_GLOBAL(bool, runtimeFolder);
        if (runtimeFolder)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // --- the name ------------------------------------------------------------------

    void nameFromItsInputs_data() {
        using Inputs = SingleInstance::NameInputs;
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<Inputs>("other");
        QTest::addColumn<bool>("same");
        const QString conf = QStringLiteral("/home/a/.config/Tolvara/Tolvara.conf");
        const QString sid = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001");
        const QByteArray secret = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const Inputs base{sid, QStringLiteral("1"), secret, conf};
        const auto with = [&](auto Inputs::*part, auto value) {
            Inputs changed = base;
            changed.*part = value;
            return changed;
        };
        QTest::newRow("the same inputs") << base << base << true;
        QTest::newRow("another account")
            << base << with(&Inputs::account, QStringLiteral("S-1-5-21-1-2-3-1002")) << false;
        QTest::newRow("another session")
            << base << with(&Inputs::session, QStringLiteral("2")) << false;
        QTest::newRow("another random part")
            << base
            << with(&Inputs::secret, QByteArray::fromHex("ff112233445566778899aabbccddeeff"))
            << false;
        QTest::newRow("no random part") << base << with(&Inputs::secret, QByteArray()) << false;
        QTest::newRow("a settings file of its own")
            << base << with(&Inputs::settingsLocation, QStringLiteral("/tmp/test-1/Tolvara.conf"))
            << false;
        // Each part counts with its length: moving text from one part to the next is
        // another name.
        QTest::newRow("a part's end moved into the next")
            << Inputs{QStringLiteral("1000"), QString(), QByteArray(), QStringLiteral("/x.conf")}
            << Inputs{QStringLiteral("100"), QString(), QByteArray(), QStringLiteral("0/x.conf")}
            << false;
        QTest::newRow("an account that looks like account and session")
            << Inputs{QStringLiteral("S-1-5-21-7"), QStringLiteral("1"), secret, conf}
            << Inputs{QStringLiteral("S-1-5-21-71"), QString(), secret, conf} << false;
    }
    void nameFromItsInputs() {
        QFETCH(SingleInstance::NameInputs, inputs);
        QFETCH(SingleInstance::NameInputs, other);
        QFETCH(bool, same);
        const QString name = SingleInstance::nameFor(inputs);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^tolvara-[0-9a-f]{32}$")).match(name).hasMatch(),
            qPrintable(name));
        QCOMPARE(name == SingleInstance::nameFor(other), same);
        // Nothing of the random part shows in the name, which anyone may list.
        QVERIFY(!name.contains(QString::fromLatin1(inputs.secret.toHex().left(8))) ||
                inputs.secret.isEmpty());
    }

    void settingsLocationWithoutOpeningThem() {
        // main() set XDG_CONFIG_HOME to a folder of this run that does not exist yet.
        const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        const QString location = PreferenceStore::locationFor(QString());
        QVERIFY(!QFileInfo::exists(configHome));
        QCOMPARE(location, PreferenceStore(QString(), nullptr).settingsFileName());
        QCOMPARE(PreferenceStore::locationFor(QStringLiteral("rel/t.conf")),
                 QDir::current().absoluteFilePath(QStringLiteral("rel/t.conf")));
    }

    // This process's name: the same for every start of this account and settings, another
    // for other settings; on Windows made from a random part kept in the user's hive (a
    // key of this test's own), which a request to quit reads and never makes.
    void currentName() {
        using State = SingleInstance::Name::State;
        const QString key = SingleInstance::defaultSecretKey() + QStringLiteral("-test-") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString settings = QStringLiteral("/tmp/test-1/Tolvara.conf");
#ifdef Q_OS_WIN
        const std::wstring path = key.toStdWString();
        const auto removeKey =
            qScopeGuard([&] { ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str()); });
        const auto keyExists = [&] {
            HKEY handle = nullptr;
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != 0)
                return false;
            ::RegCloseKey(handle);
            return true;
        };
        // Before any start: nothing to find, and a request to quit leaves nothing behind.
        const SingleInstance::Name before =
            SingleInstance::currentName(settings, false, answerMs, key);
        QCOMPARE(before.state, State::NeverMade);
        QVERIFY(!keyExists());
#endif
        const SingleInstance::Name made =
            SingleInstance::currentName(settings, true, answerMs, key);
        QCOMPARE(made.state, State::Known);
        QCOMPARE(SingleInstance::currentName(settings, true, answerMs, key).name, made.name);
        const SingleInstance::Name read =
            SingleInstance::currentName(settings, false, answerMs, key);
        QCOMPARE(read.state, State::Known);
        QCOMPARE(read.name, made.name);
        QVERIFY(SingleInstance::currentName(QStringLiteral("/tmp/test-2/Tolvara.conf"), true,
                                            answerMs, key)
                    .name != made.name);
#ifdef Q_OS_WIN
        // Sixteen random bytes, and the user's other keys make other names.
        BYTE value[64];
        DWORD size = sizeof(value);
        DWORD type = 0;
        QCOMPARE(::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), L"Key", RRF_RT_ANY, &type, value,
                                &size),
                 LSTATUS(ERROR_SUCCESS));
        QCOMPARE(type, DWORD(REG_BINARY));
        QCOMPARE(size, DWORD(16));
        const QString otherKey = key + QStringLiteral("-other");
        const auto removeOther = qScopeGuard(
            [&] { ::RegDeleteTreeW(HKEY_CURRENT_USER, otherKey.toStdWString().c_str()); });
        QVERIFY(SingleInstance::currentName(settings, true, answerMs, otherKey).name != made.name);
        // A value of another form is not a name: a request to quit cannot tell (it may have
        // been a client's), a start makes a new one.
        const DWORD damaged = 7;
        QCOMPARE(::RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), L"Key", REG_DWORD, &damaged,
                                   sizeof(damaged)),
                 LSTATUS(ERROR_SUCCESS));
        QCOMPARE(SingleInstance::currentName(settings, false, answerMs, key).state, State::Unknown);
        const SingleInstance::Name remade =
            SingleInstance::currentName(settings, true, answerMs, key);
        QCOMPARE(remade.state, State::Known);
        QVERIFY(remade.name != made.name);
#else
        // On Unix the socket's folder is the user's: the name is the account's and the
        // settings', with no random part.
        QCOMPARE(made.name, SingleInstance::nameFor(
                                {QString::number(::geteuid()), QString(), QByteArray(), settings}));
#endif
    }

    // --- the first client ----------------------------------------------------------

    void firstAnswersItsRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<int>("shows");
        QTest::addColumn<int>("quits");
        QTest::newRow("a later start")
            << QByteArray("show\n") << QByteArray("shown\n") << false << 1 << 0;
        // Open until the client has ended: that end is the asker's news.
        QTest::newRow("a request to quit")
            << QByteArray("quit\n") << QByteArray("quitting\n") << true << 0 << 1;
        QTest::newRow("another line") << QByteArray("raise\n") << QByteArray() << false << 0 << 0;
        QTest::newRow("a long line") << QByteArray(200, 'x') << QByteArray() << false << 0 << 0;
    }
    void firstAnswersItsRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        QFETCH(bool, keepsOpen);
        QFETCH(int, shows);
        QFETCH(int, quits);
        SingleInstance first(uniqueName());
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QSignalSpy quit(&first, &SingleInstance::quitRequested);
        QCOMPARE(first.claim(answerMs), SingleInstance::Role::First);
        QCOMPARE(send(first.serverName(), request, keepsOpen), answer);
        QCOMPARE(shown.count(), shows);
        QCOMPARE(quit.count(), quits);
        // The first goes on listening for the next start.
        QCOMPARE(send(first.serverName(), "show\n"), QByteArray("shown\n"));
    }

#ifdef Q_OS_UNIX
    void socketPlacedPerFolder() {
        QFETCH_GLOBAL(bool, runtimeFolder);
        const QString name = uniqueName();
        const SingleInstance instance(name);
        QCOMPARE(fileOf(instance),
                 QDir(runtimeFolder ? m_runtime.path() : QDir::tempPath()).filePath(name));
    }

    void socketIsTheUsersAlone() {
        QString file;
        {
            SingleInstance first(uniqueName());
            file = fileOf(first);
            QCOMPARE(first.claim(answerMs), SingleInstance::Role::First);
            QCOMPARE(modeOf(file), 0700);
            QCOMPARE(QFileInfo(file).ownerId(), uint(::geteuid()));
            // The lock that orders simultaneous starts stays (a flock ends with its holder)
            // but is the user's alone and holds nothing.
            const QFileInfo lock(file + QStringLiteral(".lock"));
            QCOMPARE(modeOf(lock.filePath()), 0600);
            QCOMPARE(lock.size(), 0);
        }
        // A client that ends normally takes its socket with it.
        QVERIFY(!QFileInfo::exists(file));
    }
#else
    void pipeIsTheUsersAlone() {
        const QString name = uniqueName();
        SingleInstance first(name);
        QCOMPARE(first.claim(answerMs), SingleInstance::Role::First);
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        QVERIFY(socket.waitForConnected(answerMs));
        // Its access list lets this user alone in.
        const HANDLE pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
        DWORD size = 0;
        ::GetKernelObjectSecurity(pipe, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
        std::vector<quintptr> descriptor(size / sizeof(quintptr) + 1);
        QVERIFY(::GetKernelObjectSecurity(pipe, DACL_SECURITY_INFORMATION, descriptor.data(),
                                          DWORD(descriptor.size() * sizeof(quintptr)), &size));
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL acl = nullptr;
        QVERIFY(::GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted));
        QVERIFY(present && acl);
        QCOMPARE(acl->AceCount, WORD(1));
        void* ace = nullptr;
        QVERIFY(::GetAce(acl, 0, &ace));
        HANDLE token = nullptr;
        QVERIFY(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
        std::vector<quintptr> user(64);
        DWORD userSize = 0;
        QVERIFY(::GetTokenInformation(token, TokenUser, user.data(),
                                      DWORD(user.size() * sizeof(quintptr)), &userSize));
        ::CloseHandle(token);
        QCOMPARE(static_cast<ACE_HEADER*>(ace)->AceType, BYTE(ACCESS_ALLOWED_ACE_TYPE));
        QVERIFY(::EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart,
                           reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid));
        // It serves on that connection.
        socket.write("show\n");
        QVERIFY(QTest::qWaitFor([&] { return socket.canReadLine(); }, answerMs));
        QCOMPARE(socket.readLine(), QByteArray("shown\n"));
        // No later start takes the name from it (this one, in the same thread, is not
        // answered while it waits).
        SingleInstance later(name);
        QCOMPARE(later.claim(hungMs), SingleInstance::Role::Unresponsive);
    }
#endif

    // --- what a start makes of the holder of the name --------------------------------

    void claimWhileTheNameIsHeld_data() {
        addHolderRows();
    }
    void claimWhileTheNameIsHeld() {
        QFETCH(Holder, holder);
        QFETCH(int, waitMs);
        QFETCH(SingleInstance::Role, role);
        if (!NameHolder::possible(holder))
            QSKIP("needs root to act as another account");
        const QString name = uniqueName();
        SingleInstance start(name);
        NameHolder held;
        QVERIFY(held.hold(holder, name, start.serverName()));
        QSignalSpy shown(&start, &SingleInstance::showRequested);

        QCOMPARE(start.claim(waitMs), role);

        if (role == SingleInstance::Role::First) {
            // It holds the name now and serves it.
            QCOMPARE(send(start.serverName(), "show\n"), QByteArray("shown\n"));
            QCOMPARE(shown.count(), 1);
#ifdef Q_OS_UNIX
            QCOMPARE(QFileInfo(fileOf(start)).ownerId(), uint(::geteuid()));
#endif
        }
        if (holder == Holder::Client) {
            // The request reached the client in the other process.
            QVERIFY(
                QTest::qWaitFor([&] { return held.clientOutput() == "first\nshown\n"; }, answerMs));
        }
        if (holder == Holder::OtherAccountsListener)
            QVERIFY(held.listenerHeardNothing());
    }

    void askToQuit_data() {
        addHolderRows();
    }
    void askToQuit() {
        QFETCH(Holder, holder);
        QFETCH(int, waitMs);
        QFETCH(bool, quitAnswer);
        if (!NameHolder::possible(holder))
            QSKIP("needs root to act as another account");
        const QString name = uniqueName();
        const SingleInstance place(name);
        NameHolder held;
        QVERIFY(held.hold(holder, name, place.serverName()));

        QCOMPARE(SingleInstance::askToQuit(name, waitMs), quitAnswer);

        if (holder == Holder::Client) {
            // It ended the orderly way, with its connection closed on its way out.
            QProcess& client = held.client();
            QVERIFY(client.state() == QProcess::NotRunning || client.waitForFinished(answerMs));
            QCOMPARE(client.exitStatus(), QProcess::NormalExit);
            QCOMPARE(client.exitCode(), 0);
        }
        if (holder == Holder::OtherAccountsListener)
            QVERIFY(held.listenerHeardNothing());
    }

    // --- the real executable's --quit -------------------------------------------------

    void quitWithoutAnyPlugin_data() {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<int>("status");
        QTest::newRow("no client") << Holder::Nobody << 0;
        QTest::newRow("a running client") << Holder::Client << 0;
        QTest::newRow("a listener that is no client of ours") << Holder::Stranger << 1;
    }
    // The installer runs tolvara --quit elevated, in an environment the user may have set:
    // plugin folders of the user's choosing and a platform that does not exist. It answers
    // all the same, and loads no plugin: a QApplication would have loaded (or, here, failed
    // to find) a platform plugin.
    void quitWithoutAnyPlugin() {
        QFETCH(Holder, holder);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Tolvara.conf"));
        const SingleInstance::Name name =
            SingleInstance::currentName(PreferenceStore::locationFor(settings), true, answerMs);
        QCOMPARE(name.state, SingleInstance::Name::State::Known);
        NameHolder held;
        QVERIFY(held.hold(holder, name.name, SingleInstance(name.name).serverName()));

        const QString plugins = dir.filePath(QStringLiteral("plugins"));
        QVERIFY(QDir().mkpath(plugins));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVARA_SETTINGS_FILE"), settings);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("tolvara-no-such-platform"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"), plugins);
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), plugins);
        // Every plugin folder Qt looks into is reported (on stderr on Unix).
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        const QString program = QStringLiteral(TOLVARA_BINARY_DIR "/tolvara");
        const auto run = [&](const QStringList& arguments, QByteArray* err) {
            QProcess tolvara;
            tolvara.setProcessEnvironment(env);
            tolvara.start(program, arguments);
            if (!tolvara.waitForFinished(answerMs * 6))
                return -1;
            *err = tolvara.readAllStandardError();
            return tolvara.exitStatus() == QProcess::NormalExit ? tolvara.exitCode() : -2;
        };
        QByteArray err;
        QCOMPARE(run({QStringLiteral("--quit")}, &err), status);
#ifdef Q_OS_UNIX
        QVERIFY2(!err.contains("qt.core.plugin"), err.constData());
        // The same environment keeps a start with a window from running, after looking for
        // its platform: what the start above did not do. (Not under Wine: there Qt says so
        // in a message box that nobody closes.)
        if (holder == Holder::Nobody) {
            QByteArray windowErr;
            QVERIFY(run({QStringLiteral("--env-file"), dir.filePath(QStringLiteral(".env"))},
                        &windowErr) != 0);
            QVERIFY2(windowErr.contains("qt.core.plugin"), windowErr.constData());
        }
#endif
        if (holder == Holder::Client) {
            QProcess& client = held.client();
            QVERIFY(client.state() == QProcess::NotRunning || client.waitForFinished(answerMs));
            QCOMPARE(client.exitCode(), 0);
        }
        if (holder == Holder::Stranger)
            QCOMPARE(held.client().state(), QProcess::Running);
    }
};

int main(int argc, char** argv) {
    const QString held = qEnvironmentVariable(holdVariable);
    if (!held.isEmpty())
        return holdName(argc, argv, held);
    // Never the user's own settings: the default location is made from this.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    TestSingleInstance tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_singleinstance.moc"
