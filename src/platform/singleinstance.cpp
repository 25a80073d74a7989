#include "singleinstance.h"

#include "winapi.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRandomGenerator>

#include <functional>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#include <sddl.h>
#include <string>
#include <vector>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray shownAnswer = QByteArrayLiteral("shown\n");
const QByteArray quitRequest = QByteArrayLiteral("quit\n");
const QByteArray quittingAnswer = QByteArrayLiteral("quitting\n");
// Longer than anything a start of ours sends: what sends more is not one of them.
constexpr qint64 maxRequest = 64;

// Where the socket goes. On Unix the user's runtime folder where there is one: it is the
// user's alone and emptied at logout, so a socket left by a killed client does not outlive
// the session. Elsewhere Qt's place for a plain name: the temporary folder, or the named
// pipes on Windows.
QString placed(const QString& name) {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString path = QDir(runtime).filePath(name);
    // A socket's path has room for about a hundred bytes.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFile::encodeName(path).size() < 100)
        return path;
#endif
    return name;
}

// The file behind a server name (Unix) or beside it (the lock).
QString pathOf(const QString& serverName) {
    if (QDir::isAbsolutePath(serverName))
        return serverName;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + serverName;
}

QString lockPathOf(const QString& serverName) {
    return pathOf(serverName) + QStringLiteral(".lock");
}

#ifdef Q_OS_UNIX
// Lets one start decide at a time. A flock rather than QLockFile: QLockFile writes its
// file through to the disk, which cost every start milliseconds before its first frame;
// a flock needs no content and ends with the process that holds it, so a killed client
// leaves nothing that blocks. Not got in time (someone else's file): decide without it.
class StartLock {
public:
    StartLock(const QString& path, int waitMs) {
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        const QDeadlineTimer deadline(waitMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            ::usleep(5000); // before the event loop runs: nothing else waits on this start
        }
    }
    ~StartLock() {
        if (m_fd >= 0)
            ::close(m_fd); // and with it the lock
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int m_fd = -1;
};
#else
class StartLock {
public:
    StartLock(const QString& path, int waitMs) : m_lock(path) { m_lock.tryLock(waitMs); }

private:
    QLockFile m_lock;
};
#endif

// What came of asking the holder of the name.
enum class Answer {
    Nobody,      // nothing listens under the name
    NotOurs,     // something listens that is not a client of this user (and session)
    Unreachable, // something holds the name but took no connection in time
    Closed,      // a client of ours took the request and closed without an answer
    Silent,      // a client of ours took the request and did not answer in time
    Answered,
};

#ifdef Q_OS_WIN

QString pipePath(const QString& serverName) {
    const QString prefix = QStringLiteral("\\\\.\\pipe\\");
    return serverName.startsWith(prefix) ? serverName : prefix + serverName;
}

// The TOKEN_USER of a process, in storage aligned for the pointers it holds; empty when
// the process may not be asked.
std::vector<quintptr> tokenUserOf(HANDLE process) {
    HANDLE token = nullptr;
    // TOKEN_QUERY: a token's default access list grants it to its user; our own process's
    // token always answers.
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<quintptr> buffer((size + sizeof(quintptr) - 1) / sizeof(quintptr));
    const bool known =
        size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    return known ? buffer : std::vector<quintptr>();
}

PSID sidIn(std::vector<quintptr>& tokenUser) {
    return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

// Only this user may open the pipe or add instances to it; LocalFree releases it.
PSECURITY_DESCRIPTOR usersAloneDescriptor() {
    std::vector<quintptr> user = tokenUserOf(::GetCurrentProcess());
    LPWSTR sid = nullptr;
    if (user.empty() || !::ConvertSidToStringSidW(sidIn(user), &sid))
        return nullptr;
    const QString sddl = QStringLiteral("O:%1D:P(A;;FA;;;%1)").arg(QString::fromWCharArray(sid));
    ::LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            reinterpret_cast<LPCWSTR>(sddl.utf16()), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

// Connects at identification level: a listener may learn who we are, but one that squats
// the name cannot act as us. Not connected: why, in failure.
bool connectTo(QLocalSocket& socket, const QString& serverName, const QDeadlineTimer& deadline,
               Answer* failure) {
    const std::wstring path = pipePath(serverName).toStdWString();
    for (;;) {
        // GENERIC_READ | GENERIC_WRITE on the pipe: our client's access list grants them
        // (FA) to this user alone, so ERROR_ACCESS_DENIED means a pipe made by someone else
        // (or by a client of ours started as administrator, whose High label refuses our
        // write) and is a refusal, never "no client".
        HANDLE pipe = ::CreateFileW(
            path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) {
            if (socket.setSocketDescriptor(qintptr(pipe)))
                return true;
            ::CloseHandle(pipe);
            *failure = Answer::Unreachable;
            return false;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_PIPE_BUSY || deadline.hasExpired()) {
            *failure = error == ERROR_FILE_NOT_FOUND  ? Answer::Nobody
                       : error == ERROR_ACCESS_DENIED ? Answer::NotOurs
                                                      : Answer::Unreachable;
            return false;
        }
        // Every instance serves someone: wait for one to become free. Our client always
        // keeps a free instance waiting, so a pipe that stays busy is not one of ours.
        ::WaitNamedPipeW(path.c_str(), DWORD(qMax<qint64>(1, deadline.remainingTime())));
    }
}

// The process that listens is of this user and in this session. A pipe's name is the
// same in every session, and a user's other session has windows this one cannot show.
bool listenerIsOurs(const QLocalSocket& socket, qint64* pid) {
    ULONG server = 0;
    // Needs nothing beyond the client handle we hold.
    if (!::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()),
                                       &server))
        return false;
    DWORD ourSession = 0;
    DWORD theirSession = 0;
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &ourSession) ||
        !::ProcessIdToSessionId(server, &theirSession) || ourSession != theirSession)
        return false;
    // PROCESS_QUERY_LIMITED_INFORMATION: granted to the user on the processes it runs, at
    // any integrity level; then TOKEN_QUERY on its token (tokenUserOf). A process we may
    // not ask is not ours.
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, server);
    if (!process)
        return false;
    std::vector<quintptr> theirs = tokenUserOf(process);
    ::CloseHandle(process);
    std::vector<quintptr> ours = tokenUserOf(::GetCurrentProcess());
    if (theirs.empty() || ours.empty() || !::EqualSid(sidIn(theirs), sidIn(ours)))
        return false;
    *pid = qint64(server);
    return true;
}

// Windows gives the foreground only to the process that has it or one it allows: the
// start the user just made may pass it on to the client it asks for the window.
void allowToComeForward(qint64 pid) {
    ::AllowSetForegroundWindow(DWORD(pid));
}

// The account's SID and the session of this process.
bool accountAndSession(QString* account, QString* session) {
    std::vector<quintptr> user = tokenUserOf(::GetCurrentProcess());
    LPWSTR sid = nullptr;
    if (user.empty() || !::ConvertSidToStringSidW(sidIn(user), &sid))
        return false;
    *account = QString::fromWCharArray(sid);
    ::LocalFree(sid);
    DWORD id = 0;
    // PROCESS_QUERY_LIMITED_INFORMATION on our own process, which it always has.
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &id))
        return false;
    *session = QString::number(id);
    return true;
}

constexpr DWORD secretSize = 16;
const wchar_t* const secretValue = L"Key";

enum class Stored { Found, Absent, Damaged, Failed };

// The random part from the user's hive. KEY_QUERY_VALUE on a key under HKEY_CURRENT_USER:
// the hive's inherited access list grants it to the user, SYSTEM and Administrators (who
// could take any name anyway) and to no other account, so nobody else can read it.
Stored readSecret(const std::wstring& key, QByteArray* secret) {
    HKEY handle = nullptr;
    const LSTATUS opened =
        ::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle);
    if (opened == ERROR_FILE_NOT_FOUND)
        return Stored::Absent;
    if (opened != ERROR_SUCCESS)
        return Stored::Failed;
    QByteArray value(secretSize, '\0');
    DWORD type = REG_NONE;
    DWORD size = secretSize;
    const LSTATUS read = ::RegQueryValueExW(handle, secretValue, nullptr, &type,
                                            reinterpret_cast<BYTE*>(value.data()), &size);
    ::RegCloseKey(handle);
    if (read == ERROR_FILE_NOT_FOUND)
        return Stored::Absent;
    if (read == ERROR_MORE_DATA ||
        (read == ERROR_SUCCESS && (type != REG_BINARY || size != secretSize)))
        return Stored::Damaged;
    if (read != ERROR_SUCCESS)
        return Stored::Failed;
    *secret = value;
    return Stored::Found;
}

// KEY_SET_VALUE, and the key made where missing, under HKEY_CURRENT_USER: the user's own
// hive grants both to the user. The key takes the access list it inherits there.
bool writeSecret(const std::wstring& key, const QByteArray& secret) {
    HKEY handle = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const bool written = ::RegSetValueExW(handle, secretValue, 0, REG_BINARY,
                                          reinterpret_cast<const BYTE*>(secret.constData()),
                                          secretSize) == ERROR_SUCCESS;
    ::RegCloseKey(handle);
    return written;
}

#else

bool connectTo(QLocalSocket& socket, const QString& serverName, const QDeadlineTimer& deadline,
               Answer* failure) {
    // In the shared temporary folder a socket of another account under our name is not a
    // client of ours, and must not be able to keep ours from starting.
    const QFileInfo file(pathOf(serverName));
    if (file.exists() && file.ownerId() != ::geteuid()) {
        *failure = Answer::NotOurs;
        return false;
    }
    socket.connectToServer(serverName);
    if (socket.waitForConnected(int(qMax<qint64>(0, deadline.remainingTime()))))
        return true;
    switch (socket.error()) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        *failure = Answer::Nobody;
        break;
    case QLocalSocket::SocketAccessError:
        *failure = Answer::NotOurs;
        break;
    default:
        *failure = Answer::Unreachable;
        break;
    }
    return false;
}

// The process that listens runs as this user: a socket file of ours may still have been
// bound by someone else (root, or whoever could write the folder).
bool listenerIsOurs(const QLocalSocket& socket, qint64* pid) {
    const int fd = int(socket.socketDescriptor());
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
        return false;
    *pid = peer.pid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0 || uid != ::geteuid())
        return false;
    *pid = 0;
#endif
    return true;
}

void allowToComeForward(qint64) {}

#endif

// Connects to the holder of the name and, when it is a client of ours, sends request and
// waits for expected. On Answered the socket stays connected.
Answer exchange(QLocalSocket& socket, const QString& serverName, const QByteArray& request,
                const QByteArray& expected, int answerMs, bool letItComeForward) {
    Answer failure = Answer::Nobody;
    if (!connectTo(socket, serverName, QDeadlineTimer(answerMs), &failure))
        return failure;
    qint64 pid = 0;
    if (!listenerIsOurs(socket, &pid)) {
        // Not a word to it: it learns nothing of us and cannot answer for a client.
        socket.abort();
        return Answer::NotOurs;
    }
    if (letItComeForward)
        allowToComeForward(pid);
    socket.write(request);
    socket.flush();
    const QDeadlineTimer deadline(answerMs);
    while (!socket.canReadLine() && socket.bytesAvailable() <= maxRequest) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return Answer::Closed;
        if (deadline.hasExpired())
            return Answer::Silent;
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // A listener of this user that speaks otherwise is no client of ours.
    return socket.readLine(maxRequest + 1) == expected ? Answer::Answered : Answer::NotOurs;
}

} // namespace

// Takes the name and hands over every connection made to it.
class InstanceListener {
public:
    using Accepted = std::function<void(QLocalSocket*)>;
    InstanceListener(QObject* owner, Accepted accepted);
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    bool listen(const QString& serverName);

private:
#ifdef Q_OS_WIN
    bool openInstance(bool first);
    void onSignalled();

    QObject* m_owner;
    Accepted m_accepted;
    std::wstring m_path;
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    HANDLE m_event = nullptr;
    // The instance waiting for the next connection; its OVERLAPPED stays here while
    // Windows holds it.
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED m_overlapped{};
    bool m_connected = false;
    std::unique_ptr<QWinEventNotifier> m_notifier;
#else
    QLocalServer m_server;
#endif
};

#ifdef Q_OS_WIN

// Qt's own server creates its pipe as any instance, so whoever created the name first
// would hold it and answer for us. Here the first instance is made as the pipe's first,
// for this user alone; each connection is handed to a QLocalSocket as Qt's server would.
InstanceListener::InstanceListener(QObject* owner, Accepted accepted)
    : m_owner(owner), m_accepted(std::move(accepted)) {}

InstanceListener::~InstanceListener() {
    m_notifier.reset();
    if (m_pipe != INVALID_HANDLE_VALUE) {
        DWORD unused = 0;
        if (!m_connected && ::CancelIoEx(m_pipe, &m_overlapped))
            ::GetOverlappedResult(m_pipe, &m_overlapped, &unused, TRUE);
        ::CloseHandle(m_pipe);
    }
    if (m_event)
        ::CloseHandle(m_event);
    if (m_descriptor)
        ::LocalFree(m_descriptor);
}

bool InstanceListener::listen(const QString& serverName) {
    if (m_pipe != INVALID_HANDLE_VALUE)
        return true;
    m_path = pipePath(serverName).toStdWString();
    if (!m_descriptor)
        m_descriptor = usersAloneDescriptor();
    if (!m_event)
        m_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Without the descriptor the pipe would get the default one, which others may open.
    if (!m_descriptor || !m_event || !openInstance(true))
        return false;
    m_notifier = std::make_unique<QWinEventNotifier>(m_event);
    QObject::connect(m_notifier.get(), &QWinEventNotifier::activated, m_notifier.get(),
                     [this] { onSignalled(); });
    return true;
}

bool InstanceListener::openInstance(bool first) {
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), m_descriptor, FALSE};
    // Byte mode, overlapped and without buffers, as Qt's own instances: a write completes
    // once it has been read, so closing after it loses nothing. The first instance needs no
    // right (the name must be free); each later one needs FILE_CREATE_PIPE_INSTANCE on the
    // pipe, which its access list (FA) grants to this user alone.
    HANDLE pipe = ::CreateNamedPipeW(
        m_path.c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
        PIPE_UNLIMITED_INSTANCES, 0, 0, 3000, &attributes);
    if (pipe == INVALID_HANDLE_VALUE)
        return false;
    // Where the flag is not honoured (Wine) the pipe may have been there before us, with
    // its holder's instances: then ours is one among them, and the name is not ours.
    DWORD instances = 0;
    if (first &&
        (!::GetNamedPipeHandleStateW(pipe, nullptr, &instances, nullptr, nullptr, nullptr, 0) ||
         instances != 1)) {
        ::CloseHandle(pipe);
        return false;
    }
    m_overlapped = OVERLAPPED{};
    m_overlapped.hEvent = m_event;
    m_connected = false;
    if (::ConnectNamedPipe(pipe, &m_overlapped)) {
        m_connected = true;
    } else {
        switch (::GetLastError()) {
        case ERROR_IO_PENDING:
            break;
        case ERROR_PIPE_CONNECTED: // between the creation and the wait
        case ERROR_NO_DATA:        // and already gone: its socket sees the end
            m_connected = true;
            break;
        default:
            ::CloseHandle(pipe);
            return false;
        }
    }
    m_pipe = pipe;
    if (m_connected)
        ::SetEvent(m_event);
    return true;
}

void InstanceListener::onSignalled() {
    // Reset before looking, so a connection made meanwhile signals again.
    ::ResetEvent(m_event);
    if (m_pipe == INVALID_HANDLE_VALUE)
        return;
    DWORD unused = 0;
    bool usable = true;
    if (!m_connected && !::GetOverlappedResult(m_pipe, &m_overlapped, &unused, FALSE)) {
        if (::GetLastError() == ERROR_IO_INCOMPLETE)
            return;
        usable = false;
    }
    const HANDLE connected = m_pipe;
    m_pipe = INVALID_HANDLE_VALUE;
    // The next instance is made before this one is handed on, so the pipe always has an
    // instance of ours and nobody else can create it anew.
    openInstance(false);
    if (!usable) {
        ::DisconnectNamedPipe(connected);
        ::CloseHandle(connected);
        return;
    }
    auto* socket = new QLocalSocket(m_owner);
    socket->setSocketDescriptor(qintptr(connected));
    m_accepted(socket);
}

#else

InstanceListener::InstanceListener(QObject*, Accepted accepted) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server,
                     [this, accepted = std::move(accepted)] {
                         while (QLocalSocket* socket = m_server.nextPendingConnection())
                             accepted(socket);
                     });
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::listen(const QString& serverName) {
    // A socket left by a client that was killed answers nobody, and one bound by someone
    // else is not trusted: listening replaces a file of ours, or it is removed first.
    if (m_server.listen(serverName))
        return true;
    return m_server.serverError() == QAbstractSocket::AddressInUseError &&
           QLocalServer::removeServer(serverName) && m_server.listen(serverName);
}

#endif

QString SingleInstance::nameFor(const NameInputs& inputs) {
    QByteArray key;
    for (const QByteArray& part : {inputs.account.toUtf8(), inputs.session.toUtf8(), inputs.secret,
                                   inputs.settingsLocation.toUtf8()})
        key += QByteArray::number(part.size()) + ':' + part;
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tolvara-") + QString::fromLatin1(digest.left(32));
}

QString SingleInstance::defaultSecretKey() {
    return QStringLiteral("Software\\Tolvara\\Instance");
}

SingleInstance::Name SingleInstance::currentName(const QString& settingsLocation, bool make,
                                                 int waitMs, const QString& secretKey) {
    NameInputs inputs;
    inputs.settingsLocation = settingsLocation;
#ifdef Q_OS_WIN
    if (!accountAndSession(&inputs.account, &inputs.session))
        return {};
    const std::wstring key = secretKey.toStdWString();
    Stored stored = readSecret(key, &inputs.secret);
    if (make && stored != Stored::Found && stored != Stored::Failed) {
        // Two first starts at once would each make a part of their own, and so two names.
        const StartLock lock(QDir::cleanPath(QDir::tempPath()) +
                                 QStringLiteral("/tolvara-instance-key.lock"),
                             waitMs);
        stored = readSecret(key, &inputs.secret);
        if (stored == Stored::Absent || stored == Stored::Damaged) {
            quint32 random[secretSize / sizeof(quint32)];
            QRandomGenerator::system()->fillRange(random);
            inputs.secret = QByteArray(reinterpret_cast<const char*>(random), secretSize);
            if (writeSecret(key, inputs.secret))
                stored = Stored::Found;
        }
    }
    switch (stored) {
    case Stored::Found:
        break;
    case Stored::Absent:
        return {Name::State::NeverMade, QString()};
    case Stored::Damaged:
    case Stored::Failed:
        return {};
    }
#else
    Q_UNUSED(make);
    Q_UNUSED(waitMs);
    Q_UNUSED(secretKey);
    inputs.account = QString::number(::geteuid());
#endif
    return {Name::State::Known, nameFor(inputs)};
}

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_serverName(placed(name)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(int answerMs) {
    // Two starts at once would each find nobody listening and each listen; on Unix the
    // later listen even takes the socket over from the earlier one without an error.
    const StartLock lock(lockPathOf(m_serverName), answerMs);
    // Twice at most: a client that was ending as we asked leaves the name free.
    for (int attempt = 0; attempt < 2; ++attempt) {
#ifdef Q_OS_WIN
        // Whoever creates the pipe first holds the name: try that before asking anyone.
        if (listen())
            return Role::First;
#endif
        QLocalSocket socket;
        const Answer answer =
            exchange(socket, m_serverName, showRequest, shownAnswer, answerMs, true);
        switch (answer) {
        case Answer::Answered:
            return Role::Second;
        case Answer::Silent:
            return Role::Unresponsive;
        case Answer::Closed:
            continue;
        case Answer::Unreachable:
        case Answer::NotOurs:
            // Whoever holds the name keeps it from us, and we cannot tell whether a client
            // of ours runs behind it: running anyway would let a second client run.
            return Role::Refused;
        case Answer::Nobody:
#ifdef Q_OS_WIN
            // The pipe went between our attempt and our question: try again.
            continue;
#else
            // Taken meanwhile by someone else (listening fails): asked again, it is a
            // refusal.
            if (listen())
                return Role::First;
            continue;
#endif
        }
    }
    // Nobody holds the name, and we cannot listen on it.
    return Role::Unguarded;
}

bool SingleInstance::askToQuit(const QString& name, int answerMs, int endMs) {
    const QString serverName = placed(name);
    // A start under way finishes deciding first, so it is asked too once it holds the name.
    const StartLock lock(lockPathOf(serverName), answerMs);
    // Twice at most: a client that was ending closes without an answer, and so does one
    // that does not know the request (and goes on running).
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLocalSocket socket;
        switch (exchange(socket, serverName, quitRequest, quittingAnswer, answerMs, false)) {
        case Answer::Answered:
            // It closes its window and ends; its end closes the connection.
            return socket.state() == QLocalSocket::UnconnectedState ||
                   socket.waitForDisconnected(endMs < 0 ? answerMs : endMs);
        case Answer::Closed:
            continue;
        case Answer::Nobody:
            return true;
        case Answer::NotOurs:
        case Answer::Unreachable:
        case Answer::Silent:
            // Something holds the name: no answer of ours says that no client runs.
            return false;
        }
    }
    return false;
}

bool SingleInstance::listen() {
    if (!m_listener)
        m_listener =
            std::make_unique<InstanceListener>(this, [this](QLocalSocket* s) { serve(s); });
    return m_listener->listen(m_serverName);
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maxRequest) {
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        const QByteArray request = socket->readLine(maxRequest + 1);
        if (request == showRequest) {
            socket->write(shownAnswer);
            socket->flush();
            Q_EMIT showRequested();
        } else if (request == quitRequest) {
            // The connection stays open until this process ends: that end is how the
            // asker learns that we went.
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            socket->write(quittingAnswer);
            socket->flush();
            Q_EMIT quitRequested();
            return;
        }
        socket->disconnectFromServer();
    });
}
