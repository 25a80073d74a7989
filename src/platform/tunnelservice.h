#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

// The privileged side of the tunnel on Windows: our own instance of OpenVPN's interactive
// service. The client runs as the user; the service starts openvpn.exe as that user with
// the rights to set up the adapter, routes and DNS on its behalf. The names below are the
// ones the installer registers.
namespace TunnelService {

QString serviceName();
QString pipeName();
// The local group whose members may start tunnels through the service (its
// ovpn_admin_group, made by the installer); administrators may too.
QString usersGroup();

// Windows' flags for opening a pipe, by the numbers of its headers (the Windows build
// checks they agree), so that every system can check the ones we choose.
namespace WindowsPipeFlags {
inline constexpr quint32 Overlapped = 0x40000000;
inline constexpr quint32 SqosPresent = 0x00100000;
inline constexpr quint32 LevelMask = 0x00030000;
inline constexpr quint32 Anonymous = 0x00000000;
inline constexpr quint32 Identification = 0x00010000;
inline constexpr quint32 Impersonation = 0x00020000;
inline constexpr quint32 Delegation = 0x00030000;
inline constexpr quint32 ContextTracking = 0x00040000;
inline constexpr quint32 EffectiveOnly = 0x00080000;
} // namespace WindowsPipeFlags
// How the client opens the service's pipe (CreateFileW's flags): overlapped, with the
// impersonation level stated. The service impersonates us (ImpersonateNamedPipeClient),
// opens that thread token (OpenThreadToken with OpenAsSelf FALSE) and makes the primary
// token openvpn.exe runs with (DuplicateTokenEx, CreateProcessAsUserW): both need
// SECURITY_IMPERSONATION; at identification level every start is refused
// (ERROR_BAD_IMPERSONATION_LEVEL). Not delegation: the token is not for other machines.
quint32 pipeOpenFlags();

// One request to the service: a single message of three UTF-16 strings, each ending in a
// NUL: the working folder, OpenVPN's options (its command line without the program) and
// what openvpn.exe reads on its standard input.
QByteArray startupMessage(const QString& workingDirectory, const QStringList& options,
                          const QString& input);

// The service's answer: "0x00000000\n0x<pid>\nProcess ID", or "0x<code>\n<where>\n<message>".
// Error answers end their lines in "\r\n" (the service formats them with FormatMessage),
// the process id's in "\n"; both are read.
struct Reply {
    quint32 code = 0;
    qint64 processId = 0;
    QString where;
    QString message;
    bool ok() const { return code == 0 && processId > 0; }
};
// Nothing for what is not such an answer.
std::optional<Reply> parseReply(const QByteArray& utf16);

// The service's refusal of an account that is neither an administrator nor in its group
// (its option check fails, answered as ERROR_STARTUP_DATA 0x20000001 with "... may be
// avoided by adding your account to the "GROUP" group"): the group it names, or
// usersGroup() when it names none. Nothing for any other answer.
std::optional<QString> refusedForGroup(const Reply& reply);

// Arguments joined into one Windows command line, quoted so that the program's own
// splitting (CommandLineToArgvW's rules) gives each back unchanged.
QString windowsCommandLine(const QStringList& arguments);

// Where the service stands, for the notice when it cannot take a request.
enum class State { Running, Stopped, Missing, Unknown };
State state(const QString& service = serviceName());

// The named event that makes an openvpn.exe started with "--service NAME 0" end: set by
// us, the step between asking over the management interface and ending the process.
// Linux has no such event: there the form does nothing.
class ExitEvent {
public:
    ExitEvent() = default;
    ~ExitEvent();
    ExitEvent(const ExitEvent&) = delete;
    ExitEvent& operator=(const ExitEvent&) = delete;

    // A name nobody can foresee, kept with the tunnel so that a take-over finds it again.
    static QString newName();
    // The event's security descriptor: full access for the user (SID in string form) and
    // SYSTEM, nobody else; not inherited from anywhere. openvpn.exe runs as the user and
    // opens the event with CreateEventW, which asks for EVENT_ALL_ACCESS on an existing
    // one (then waits on it and sets it when it ends); we set it (EVENT_MODIFY_STATE).
    static QString securityDescriptorFor(const QString& userSid);
    // Makes the event, not set, with that descriptor; false when the system refuses or an
    // event of that name exists already (someone made it first and could set it).
    bool create(const QString& name);
    // Opens the event of a tunnel of an earlier run; false when there is none.
    bool open(const QString& name);
    bool valid() const { return m_handle != nullptr; }
    bool set();
    bool isSet() const { return m_set; }
    void close();

private:
    void* m_handle = nullptr;
    bool m_set = false;
};

} // namespace TunnelService

// One request to the service, answered on the event loop: started() with OpenVPN's process
// id, or failed() with what went wrong. Before anything is sent, the pipe's server must be
// the service's own process: a program of the user that took the pipe's name first
// learns nothing of the request. Messages the service sends later (OpenVPN ended with an
// error) come as serviceMessage() while the request object lives.
class TunnelServiceRequest : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        Unavailable,  // the service is missing or stopped: the user must act
        Untrusted,    // the pipe's server is not the service
        Refused,      // the service answered with an error
        NotPermitted, // the account is neither an administrator nor in the service's group
        NoAnswer,     // no answer in time, or the pipe broke
    };
    Q_ENUM(Failure)

    explicit TunnelServiceRequest(QObject* parent = nullptr,
                                  const QString& service = TunnelService::serviceName(),
                                  const QString& pipe = TunnelService::pipeName());
    ~TunnelServiceRequest() override;

    void start(const QByteArray& message, int answerMs);
    // After NotPermitted: the group an administrator must add the account to.
    QString refusedGroup() const { return m_refusedGroup; }

Q_SIGNALS:
    void started(qint64 processId);
    // detail: the service's message or the system's reason, for the connection log.
    void failed(TunnelServiceRequest::Failure failure, const QString& detail);
    void serviceMessage(const QString& text);

private:
    void fail(Failure failure, const QString& detail);
    void onRead();
    void readNext();

    struct Pipe;
    std::unique_ptr<Pipe> m_pipe;
    QString m_service;
    QString m_pipeName;
    QTimer m_answerTimer;
    bool m_answered = false;
    QString m_refusedGroup;
};
