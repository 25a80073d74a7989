#include "tunnelservice.h"

#include "winapi.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>

#include <sddl.h>
#endif

namespace TunnelService {

QString serviceName() {
    return QStringLiteral("OpenVPNServiceInteractive$Tolvara");
}

QString pipeName() {
    return QStringLiteral("\\\\.\\pipe\\openvpn$Tolvara\\service");
}

QString usersGroup() {
    return QStringLiteral("Tolvara VPN Users");
}

quint32 pipeOpenFlags() {
    using namespace WindowsPipeFlags;
    return Overlapped | SqosPresent | Impersonation;
}

#ifdef Q_OS_WIN
static_assert(WindowsPipeFlags::Overlapped == FILE_FLAG_OVERLAPPED);
static_assert(WindowsPipeFlags::SqosPresent == SECURITY_SQOS_PRESENT);
static_assert(WindowsPipeFlags::Anonymous == SECURITY_ANONYMOUS);
static_assert(WindowsPipeFlags::Identification == SECURITY_IDENTIFICATION);
static_assert(WindowsPipeFlags::Impersonation == SECURITY_IMPERSONATION);
static_assert(WindowsPipeFlags::Delegation == SECURITY_DELEGATION);
static_assert(WindowsPipeFlags::ContextTracking == SECURITY_CONTEXT_TRACKING);
static_assert(WindowsPipeFlags::EffectiveOnly == SECURITY_EFFECTIVE_ONLY);
#endif

QByteArray startupMessage(const QString& workingDirectory, const QStringList& options,
                          const QString& input) {
    QString text = workingDirectory;
    text += QChar(0);
    text += windowsCommandLine(options);
    text += QChar(0);
    text += input;
    text += QChar(0);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xff));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

std::optional<Reply> parseReply(const QByteArray& utf16) {
    if (utf16.isEmpty() || utf16.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.reserve(utf16.size() / 2);
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
        text.append(QChar(char16_t(quint8(utf16[i]) | (quint8(utf16[i + 1]) << 8))));
    // Some answers end in a NUL, some do not; error answers end their lines in CR LF.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype first = text.indexOf(u'\n');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = text.indexOf(u'\n', first + 1);
    const QString codeText = text.left(first).trimmed();
    if (!codeText.startsWith(QLatin1String("0x")))
        return std::nullopt;
    bool ok = false;
    Reply reply;
    reply.code = codeText.mid(2).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    const QString where =
        (second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1)).trimmed();
    reply.message = second < 0 ? QString() : text.mid(second + 1).trimmed();
    if (reply.code == 0) {
        if (!where.startsWith(QLatin1String("0x")))
            return std::nullopt;
        reply.processId = where.mid(2).toLongLong(&ok, 16);
        if (!ok || reply.processId <= 0)
            return std::nullopt;
    } else {
        reply.where = where;
    }
    return reply;
}

std::optional<QString> refusedForGroup(const Reply& reply) {
    constexpr quint32 startupData = 0x20000001;
    // The service's words (validate.c's and interactive.c's option check), in English on
    // every system; its other ERROR_STARTUP_DATA answers are about a malformed request.
    const QString text = reply.where + QLatin1Char('\n') + reply.message;
    if (reply.code != startupData || !text.contains(QLatin1String("admin approval")))
        return std::nullopt;
    static const QRegularExpression named(
        QStringLiteral("adding your account to the \"([^\"\r\n]+)\" group"));
    const QRegularExpressionMatch match = named.match(text);
    return match.hasMatch() ? match.captured(1) : usersGroup();
}

QString windowsCommandLine(const QStringList& arguments) {
    QString line;
    for (const QString& arg : arguments) {
        if (!line.isEmpty())
            line += u' ';
        const bool plain = !arg.isEmpty() && !arg.contains(u' ') && !arg.contains(u'\t') &&
                           !arg.contains(u'"') && !arg.contains(u'\n') && !arg.contains(u'\v');
        if (plain) {
            line += arg;
            continue;
        }
        // Backslashes are literal except before a quote, where each pair gives one; the
        // closing quote counts too.
        line += u'"';
        qsizetype backslashes = 0;
        for (const QChar c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            if (c == u'"') {
                line += QString(backslashes * 2 + 1, u'\\');
                line += u'"';
            } else {
                line += QString(backslashes, u'\\');
                line += c;
            }
            backslashes = 0;
        }
        line += QString(backslashes * 2, u'\\');
        line += u'"';
    }
    return line;
}

#ifdef Q_OS_WIN

namespace {
struct ServiceStatus {
    State state = State::Unknown;
    DWORD processId = 0;
};

ServiceStatus query(const QString& service) {
    ServiceStatus result;
    // SC_MANAGER_CONNECT and SERVICE_QUERY_STATUS: granted to every signed-in (interactive)
    // user by the default descriptors of the manager and of a service made with sc create.
    SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager)
        return result;
    SC_HANDLE handle =
        ::OpenServiceW(manager, reinterpret_cast<LPCWSTR>(service.utf16()), SERVICE_QUERY_STATUS);
    if (!handle) {
        if (::GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST)
            result.state = State::Missing;
        ::CloseServiceHandle(manager);
        return result;
    }
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (::QueryServiceStatusEx(handle, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                               sizeof status, &needed)) {
        result.state = status.dwCurrentState == SERVICE_RUNNING ? State::Running : State::Stopped;
        result.processId = status.dwProcessId;
    }
    ::CloseServiceHandle(handle);
    ::CloseServiceHandle(manager);
    return result;
}
} // namespace

State state(const QString& service) {
    return query(service).state;
}

ExitEvent::~ExitEvent() {
    close();
}

namespace {
// This process's user as a SID string; empty when the token cannot be read (TOKEN_QUERY on
// our own token, which its owner always has).
QString currentUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QByteArray buffer(256, Qt::Uninitialized);
    DWORD size = 0;
    bool ok = ::GetTokenInformation(token, TokenUser, buffer.data(), DWORD(buffer.size()), &size);
    if (!ok && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(qsizetype(size));
        ok = ::GetTokenInformation(token, TokenUser, buffer.data(), DWORD(buffer.size()), &size);
    }
    ::CloseHandle(token);
    if (!ok)
        return {};
    wchar_t* text = nullptr;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.constData());
    if (!::ConvertSidToStringSidW(user->User.Sid, &text))
        return {};
    const QString sid = QString::fromWCharArray(text);
    ::LocalFree(text);
    return sid;
}
} // namespace

bool ExitEvent::create(const QString& name) {
    close();
    const QString sid = currentUserSid();
    if (sid.isEmpty() || name.isEmpty())
        return false;
    const QString sddl = securityDescriptorFor(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            reinterpret_cast<LPCWSTR>(sddl.utf16()), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;
    // Manual reset, not set: openvpn.exe ends at once on an event that is set.
    HANDLE handle =
        ::CreateEventW(&attributes, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    const DWORD error = ::GetLastError();
    ::LocalFree(descriptor);
    // An existing event keeps its own descriptor and whoever made it can set it.
    if (handle && error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(handle);
        return false;
    }
    m_handle = handle;
    return m_handle != nullptr;
}

bool ExitEvent::open(const QString& name) {
    close();
    if (name.isEmpty())
        return false;
    // To set it: EVENT_MODIFY_STATE, which our descriptor gives the user.
    m_handle = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    return m_handle != nullptr;
}

bool ExitEvent::set() {
    if (!m_handle)
        return false;
    m_set = ::SetEvent(m_handle) != 0;
    return m_set;
}

void ExitEvent::close() {
    if (m_handle)
        ::CloseHandle(m_handle);
    m_handle = nullptr;
    m_set = false;
}

#else

State state(const QString&) {
    return State::Missing;
}

ExitEvent::~ExitEvent() = default;
bool ExitEvent::create(const QString&) {
    return false;
}
bool ExitEvent::open(const QString&) {
    return false;
}
bool ExitEvent::set() {
    return false;
}
void ExitEvent::close() {
    m_set = false;
}

#endif

QString ExitEvent::newName() {
    // In the session's own namespace (no Global\ prefix), where openvpn.exe, which the
    // service starts in the user's session, looks too.
    QRandomGenerator* random = QRandomGenerator::system();
    return QStringLiteral("tolvara-tunnel-%1%2-exit")
        .arg(random->generate64(), 16, 16, QLatin1Char('0'))
        .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}

QString ExitEvent::securityDescriptorFor(const QString& userSid) {
    // D:P a protected DACL (nothing inherited); GA generic all, which maps to
    // EVENT_ALL_ACCESS; SY LocalSystem.
    return QStringLiteral("D:P(A;;GA;;;SY)(A;;GA;;;%1)").arg(userSid);
}

} // namespace TunnelService

#ifdef Q_OS_WIN

struct TunnelServiceRequest::Pipe {
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    QByteArray buffer = QByteArray(4096, Qt::Uninitialized);
    QByteArray message;
    bool reading = false;
    QWinEventNotifier* notifier = nullptr;

    ~Pipe() {
        if (notifier) {
            notifier->setEnabled(false);
            delete notifier;
        }
        if (handle != INVALID_HANDLE_VALUE) {
            // The system writes into the buffer until the read is cancelled for certain.
            if (reading && ::CancelIoEx(handle, &overlapped)) {
                DWORD ignored = 0;
                ::GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
            }
            ::CloseHandle(handle);
        }
        if (event)
            ::CloseHandle(event);
    }
};

namespace {
QString systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString result = size ? QString::fromWCharArray(text, int(size)).trimmed()
                          : QStringLiteral("error %1").arg(code);
    if (text)
        ::LocalFree(text);
    return result;
}
} // namespace

#else

struct TunnelServiceRequest::Pipe {};

#endif

TunnelServiceRequest::TunnelServiceRequest(QObject* parent, const QString& service,
                                           const QString& pipe)
    : QObject(parent), m_service(service), m_pipeName(pipe) {
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        fail(Failure::NoAnswer, QStringLiteral("the service did not answer in time"));
    });
}

TunnelServiceRequest::~TunnelServiceRequest() = default;

void TunnelServiceRequest::fail(Failure failure, const QString& detail) {
    m_answerTimer.stop();
    m_pipe.reset();
    if (m_answered)
        return;
    m_answered = true;
    Q_EMIT failed(failure, detail);
}

#ifdef Q_OS_WIN

void TunnelServiceRequest::start(const QByteArray& message, int answerMs) {
    const auto status = TunnelService::query(m_service);
    if (status.state == TunnelService::State::Missing)
        return fail(Failure::Unavailable, QStringLiteral("the service is not installed"));
    if (status.state == TunnelService::State::Stopped)
        return fail(Failure::Unavailable, QStringLiteral("the service is stopped"));
    m_pipe = std::make_unique<Pipe>();
    const auto path = reinterpret_cast<LPCWSTR>(m_pipeName.utf16());
    // At impersonation level (see pipeOpenFlags). A server may impersonate only after it
    // has read from the pipe, and nothing is written before the server is shown to be the
    // service's process: a program that took the name first gets neither data nor our token.
    const DWORD flags = TunnelService::pipeOpenFlags();
    // GENERIC_READ | GENERIC_WRITE: what the pipe's descriptor grants Authenticated Users
    // (GRGW); GENERIC_WRITE holds the FILE_WRITE_ATTRIBUTES that SetNamedPipeHandleState
    // needs below.
    HANDLE handle = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PIPE_BUSY &&
        ::WaitNamedPipeW(path, DWORD(std::min(answerMs, 2000))))
        handle = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags,
                               nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return fail(error == ERROR_FILE_NOT_FOUND ? Failure::Unavailable : Failure::NoAnswer,
                    systemMessage(error));
    }
    m_pipe->handle = handle;
    ULONG server = 0;
    if (!::GetNamedPipeServerProcessId(handle, &server) || status.processId == 0 ||
        server != status.processId)
        return fail(Failure::Untrusted,
                    QStringLiteral("the pipe is not served by %1").arg(m_service));
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!::SetNamedPipeHandleState(handle, &mode, nullptr, nullptr))
        return fail(Failure::NoAnswer, systemMessage(::GetLastError()));
    m_pipe->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_pipe->event)
        return fail(Failure::NoAnswer, systemMessage(::GetLastError()));

    // The service reads the request as soon as it has a client: the write is done
    // at once, or within the answer's time.
    m_pipe->overlapped = {};
    m_pipe->overlapped.hEvent = m_pipe->event;
    DWORD written = 0;
    if (!::WriteFile(handle, message.constData(), DWORD(message.size()), nullptr,
                     &m_pipe->overlapped)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING)
            return fail(Failure::NoAnswer, systemMessage(error));
        if (::WaitForSingleObject(m_pipe->event, DWORD(std::max(1, answerMs))) != WAIT_OBJECT_0) {
            ::CancelIoEx(handle, &m_pipe->overlapped);
            ::GetOverlappedResult(handle, &m_pipe->overlapped, &written, TRUE);
            return fail(Failure::NoAnswer, QStringLiteral("the service took no request"));
        }
    }
    if (!::GetOverlappedResult(handle, &m_pipe->overlapped, &written, TRUE) ||
        written != DWORD(message.size()))
        return fail(Failure::NoAnswer, systemMessage(::GetLastError()));

    m_pipe->notifier = new QWinEventNotifier(m_pipe->event);
    connect(m_pipe->notifier, &QWinEventNotifier::activated, this, [this] { onRead(); });
    m_answerTimer.start(std::max(1, answerMs));
    readNext();
}

void TunnelServiceRequest::readNext() {
    Pipe& pipe = *m_pipe;
    ::ResetEvent(pipe.event);
    pipe.overlapped = {};
    pipe.overlapped.hEvent = pipe.event;
    pipe.reading = true;
    if (!::ReadFile(pipe.handle, pipe.buffer.data(), DWORD(pipe.buffer.size()), nullptr,
                    &pipe.overlapped)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) {
            pipe.reading = false;
            if (m_answered) {
                m_pipe.reset(); // the service is done with us
                return;
            }
            return fail(Failure::NoAnswer, systemMessage(error));
        }
    }
    pipe.notifier->setEnabled(true);
}

void TunnelServiceRequest::onRead() {
    Pipe& pipe = *m_pipe;
    pipe.notifier->setEnabled(false);
    DWORD got = 0;
    const bool complete = ::GetOverlappedResult(pipe.handle, &pipe.overlapped, &got, FALSE);
    const DWORD error = complete ? ERROR_SUCCESS : ::GetLastError();
    if (!complete && error == ERROR_IO_INCOMPLETE) {
        pipe.notifier->setEnabled(true);
        return;
    }
    pipe.reading = false;
    if (complete || error == ERROR_MORE_DATA)
        pipe.message.append(pipe.buffer.constData(), got);
    if (!complete && error != ERROR_MORE_DATA) {
        if (m_answered) {
            m_pipe.reset();
            return;
        }
        return fail(Failure::NoAnswer, systemMessage(error));
    }
    if (error == ERROR_MORE_DATA && pipe.message.size() < 64 * 1024)
        return readNext();
    const QByteArray text = std::exchange(pipe.message, {});
    const std::optional<TunnelService::Reply> reply = TunnelService::parseReply(text);
    if (!m_answered) {
        m_answerTimer.stop();
        if (!reply)
            return fail(Failure::NoAnswer,
                        QStringLiteral("the service's answer was not understood"));
        if (!reply->ok()) {
            if (const auto group = TunnelService::refusedForGroup(*reply)) {
                m_refusedGroup = *group;
                return fail(Failure::NotPermitted, QStringLiteral("%1 (0x%2)")
                                                       .arg(reply->where)
                                                       .arg(reply->code, 8, 16, QLatin1Char('0')));
            }
            return fail(Failure::Refused, QStringLiteral("%1 (0x%2, %3)")
                                              .arg(reply->message)
                                              .arg(reply->code, 8, 16, QLatin1Char('0'))
                                              .arg(reply->where));
        }
        m_answered = true;
        Q_EMIT started(reply->processId);
        // Whoever was told may have ended the request.
        if (!m_pipe)
            return;
    } else if (reply && !reply->ok()) {
        // "OpenVPN exited with error: ..." comes as the second line alone, with no third.
        Q_EMIT serviceMessage(reply->message.isEmpty() ? reply->where : reply->message);
        if (!m_pipe)
            return;
    }
    readNext();
}

#else

void TunnelServiceRequest::start(const QByteArray&, int) {
    // Linux starts OpenVPN itself; a request here is a mistake of the caller, answered as
    // a missing service would be, on the event loop like every answer.
    QTimer::singleShot(0, this, [this] {
        fail(Failure::Unavailable, QStringLiteral("there is no tunnel service on this system"));
    });
}

void TunnelServiceRequest::readNext() {}
void TunnelServiceRequest::onRead() {}

#endif
