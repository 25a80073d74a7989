#pragma once

#include "core/tunnel/tunnelmachine.h"
#include "core/tunnel/tunneloutput.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

struct CoreContext;
class OpenVpnManagement;
class PreferenceStore;
class QProcess;
class TunnelServiceRequest;
namespace TunnelService {
class ExitEvent;
}
namespace TunnelProcess {
struct Identity;
}

// The one tunnel of the client and its OpenVPN: started, watched and ended here alone,
// through OpenVPN's management interface. Connection screens, the tray, the service
// refresh and the server screens read its state and send it requests; none of them holds
// a process, a timer or a flag of the tunnel, so a screen that is gone cannot act on it.
// It also keeps the connected-time counter and the keys from which the next start of the
// client takes a running tunnel over.
class Tunnel : public QObject {
    Q_OBJECT
public:
    using Phase = TunnelMachine::Phase;

    struct Request {
        QString username;
        QString password;
        qint64 serviceid = 0;
    };

    static constexpr qint64 stoppedMark = -1;

    explicit Tunnel(CoreContext& context, QObject* parent = nullptr);
    // A running OpenVPN is let go, not ended: the tunnel outlives the client.
    ~Tunnel() override;

    Phase phase() const { return m_machine.phase(); }
    // What the screens show: an attempt (or a switch, or a take-over) under way...
    bool connecting() const { return m_machine.shownConnecting(); }
    // ... a tunnel up, or restarting while up ...
    bool connected() const { return m_machine.shownConnected(); }
    // ... of which this one is restarting: the counter waits.
    bool reconnecting() const { return phase() == Phase::Reconnecting; }
    // A server switch: the old tunnel ends, the new one follows after the wait.
    bool switching() const { return m_machine.switching(); }
    // ... that began by ending our own tunnel while it was up.
    bool switchFromOwnConnection() const { return m_machine.switchFromOwnConnection(); }
    // An OpenVPN of ours runs, or is starting.
    bool processLive() const;
    qint64 processId() const { return m_pid; }
    qint64 connectedTime() const { return m_connectedTime; }
    bool counting() const { return m_tickTimer.isActive(); }
    bool ringRunning() const { return m_ringRunning; }

    // The configuration file of a service in the private folder; empty (with the reason)
    // when that folder cannot be made.
    QString configPathFor(qint64 serviceid, QString* error = nullptr) const;

    // The connect button: an attempt with this request (the service's configuration file
    // must be written).
    void connectTunnel(const Request& request);
    // The user ends the tunnel, an attempt, or a switch that has not yet connected.
    void disconnectTunnel();
    // A server switch is asked for; the tunnel ends now. The new server is connected once
    // switchServer() has its request and the wait is over.
    void beginSwitch();
    void switchServer(const Request& request);
    // The switch could not be prepared; what the store asks for stays there.
    void abandonSwitch();
    // The service's credentials as its detail gives them: a tunnel taken over from an
    // earlier run answers OpenVPN's next query with them.
    void offerCredentials(const Request& request);

    // Once the store is open: takes over the OpenVPN an earlier run left running, when it
    // is still ours; otherwise forgets it. done runs when the tunnel's state is known.
    void resume();
    // The client is closing: the connected time (one second on) is kept for the next
    // start; the tunnel stays up.
    void saveForNextStart();

    // The machine's phase and effects, for tests that drive the real tunnel.
    const TunnelMachine& machine() const { return m_machine; }

Q_SIGNALS:
    // Anything the screens show changed (state, time).
    void changed();
    // The progress ring runs while an attempt is under way.
    void ringRunningChanged(bool running);
    // The success record found the stored server; the screens' recent index follows it.
    void successRecorded(qint64 storedServerId);

private:
    void feed(TunnelMachine::Event event, const QString& detail = QString());
    void apply(const TunnelMachine::Step& step);
    void launch();
    // Starts OpenVPN; the reason when it could not be started.
    QString startLaunch();
    // Windows: OpenVPN's interactive service starts it, as the user with the service's rights.
    QString startThroughService(const QString& dir, const QString& config, quint16 port,
                                const QByteArray& password);
    // group: the one the service names when the account is not permitted to start tunnels.
    void onServiceFailed(int failure, const QString& detail, const QString& group);
    // The connection log hides the VPN password and the management password.
    void addSecrets(const QByteArray& managementPassword);
    void endByExitEvent();
    // What this tunnel's OpenVPN is known by, to tell it from any other process.
    TunnelProcess::Identity ourIdentity() const;
    // Ends this tunnel's OpenVPN by its id, only once it is shown to be ours at that moment.
    bool endIfOurs(bool force);
    static QString shown(const QString& english, const QString& argument = QString());
    void stopProcess(bool force);
    void openManagement(quint16 port, const QByteArray& password);
    // Asks the credential store again for the password of a tunnel being taken over.
    void awaitResumeSecret();
    void watchManagement();
    void onState(const QString& name, const QString& description, bool history);
    void onLogLine(const QString& message, bool history);
    void onSignals(const QList<TunnelSignal>& found);
    void onChildOutput();
    void onChildEnded();
    void onPoll();
    void tick();
    void rememberProcess(const QByteArray& password);
    void forgetProcess();
    void notify(const QString& text, int ms = -1);
    void withStore(std::function<void(PreferenceStore&)> fn);
    void setRingRunning(bool running);

    CoreContext& m_ctx;
    TunnelMachine m_machine;
    Request m_request;
    bool m_haveRequest = false;
    // The OpenVPN we started this run, or the id of the one taken over.
    QPointer<QProcess> m_process;
    qint64 m_pid = 0;
    // Windows: the management interface's loopback port. Linux: its Unix socket.
    quint16 m_port = 0;
    QString m_socketPath;
    OpenVpnManagement* m_management = nullptr;
    // Windows: the request to the service while it is answered, and the event that ends
    // the OpenVPN it started.
    QPointer<TunnelServiceRequest> m_serviceRequest;
    std::unique_ptr<TunnelService::ExitEvent> m_exitEvent;
    QString m_exitEventName;
    // When our OpenVPN began (TunnelProcess::startTime), kept with its id.
    qint64 m_startTime = 0;
    QTimer m_terminateTimer;
    QByteArray m_resumeSecret;
    bool m_awaitingSecret = false;
    QList<std::pair<TunnelMachine::Event, QString>> m_queue;
    bool m_applying = false;
    TunnelOutputScanner m_stdoutScanner;
    // What OpenVPN printed before its management interface answered (its log history then
    // carries it), for the connection log of an OpenVPN that never gets that far.
    QByteArray m_stdoutPending;
    QByteArray m_stderrTail;
    bool m_managementReady = false;
    qint64 m_connectedTime = 0;
    bool m_ringRunning = false;
    QTimer m_tickTimer;
    QTimer m_attemptTimer;
    QTimer m_graceTimer;
    QTimer m_switchTimer;
    QTimer m_pollTimer; // a taken-over OpenVPN is not our child: its end is looked for
};
