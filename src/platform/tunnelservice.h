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

// One request to the service: a single message of three UTF-16 strings, each ending in a
// NUL: the working folder, OpenVPN's options (its command line without the program) and
// what openvpn.exe reads on its standard input.
QByteArray startupMessage(const QString& workingDirectory, const QStringList& options,
                          const QString& input);

// The service's answer: "0x00000000\n0x<pid>\nProcess ID", or "0x<code>\n<where>\n<message>".
struct Reply {
    quint32 code = 0;
    qint64 processId = 0;
    QString where;
    QString message;
    bool ok() const { return code == 0 && processId > 0; }
};
// Nothing for what is not such an answer.
std::optional<Reply> parseReply(const QByteArray& utf16);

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

    // The event's name for a tunnel's management port: a taken-over tunnel's is found again.
    static QString nameFor(quint16 port);
    // Makes (or opens) the event, not set; false when the system refuses.
    bool create(const QString& name);
    // Opens an existing one (a tunnel of an earlier run); false when there is none.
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
        Unavailable, // the service is missing or stopped: the user must act
        Untrusted,   // the pipe's server is not the service
        Refused,     // the service answered with an error
        NoAnswer,    // no answer in time, or the pipe broke
    };
    Q_ENUM(Failure)

    explicit TunnelServiceRequest(QObject* parent = nullptr,
                                  const QString& service = TunnelService::serviceName(),
                                  const QString& pipe = TunnelService::pipeName());
    ~TunnelServiceRequest() override;

    void start(const QByteArray& message, int answerMs);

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
};
