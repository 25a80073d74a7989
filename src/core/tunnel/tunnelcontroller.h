#pragma once

#include "core/tunnel/connectionstatus.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>

struct CoreContext;
class PreferenceStore;

// "HH:MM:SS" of a connected time in whole seconds: at least two digits each, hours keep
// every digit past 99; the stopped mark (-1) and anything below zero read 00:00:00.
QString formatConnectedTime(qint64 seconds);

// What a line of OpenVPN's output means to us.
enum class TunnelSignal {
    Completed,     // the tunnel is up
    CommandFailed, // a system command OpenVPN ran failed
    OffloadInUse,  // data channel offload busy: too many connections
    NoOffloadSlot, // every offload adapter in use: too many connections
    FatalError,    // OpenVPN gives up
    AuthFailed,    // the server refused the user name or password
    Restarting,    // OpenVPN restarts its connection by itself (a lost server, a reset)
};

struct TunnelSignalRow {
    TunnelSignal signal;
    QByteArray text;
    const char* notice; // in English, or none; shownNotice() is what the user reads

    QString shownNotice() const;
};
// The recognised lines in the order they are acted on.
const QList<TunnelSignalRow>& tunnelSignalTable();

// Reads OpenVPN's standard output as it arrives. Only whole lines count: the unfinished
// tail of a read waits for the rest of its line, so a line split across two reads is
// still recognised. Every read that completes lines gives the signals those lines hold,
// in table order, each at most once.
class TunnelOutputScanner {
public:
    QList<TunnelSignal> feed(const QByteArray& piece);
    // The process ended: its unfinished last line counts as a line now.
    QList<TunnelSignal> finish();

private:
    static QList<TunnelSignal> scan(const QByteArray& lines);
    QByteArray m_tail;
};

// Runs the OpenVPN child of one connection screen: the attempt, the output watch, the
// stop, and the connected-time counter with the keys from which a restarted client picks
// a running tunnel up again. It has no widgets; the screen renders from its state.
class TunnelController : public QObject {
    Q_OBJECT
public:
    enum class State { Disconnected, Connecting, Connected, Reconnecting };

    struct Request {
        QString username;
        QString password;
        qint64 serviceid = 0;
    };

    static constexpr qint64 stoppedMark = -1;

    TunnelController(CoreContext& context, QObject* parent = nullptr);
    // A child still running is let go, not ended: the tunnel outlives the screen and the
    // client.
    ~TunnelController() override;

    bool connecting() const { return m_connecting; }
    bool connected() const { return m_connected; }
    // A live tunnel that OpenVPN is restarting: still shown as up, the counter waits.
    bool reconnecting() const { return m_reconnecting; }
    State state() const;
    qint64 connectedTime() const { return m_connectedTime; }
    QString configPath() const { return m_configPath; }
    QString credentialsPath() const { return m_credentialsPath; }
    bool holdsProcess() const { return m_process != nullptr; }
    // The OpenVPN child of the last attempt, while it runs; 0 otherwise.
    qint64 processId() const;
    bool counting() const { return m_tickTimer.isActive(); }
    // A tunnel of ours is up or coming up: shown as Connected, or an attempt whose OpenVPN
    // still runs.
    bool tunnelLive() const;

    void setConnecting(bool on);
    void setConnected(bool on);
    void setConnectedTime(qint64 seconds);

    // The configuration file of a service in the private folder; empty (with the reason)
    // when that folder cannot be made.
    QString configPathFor(qint64 serviceid, QString* error = nullptr) const;

    void startConnection(const Request& request);
    void stopConnection();
    // The user ends the tunnel or the attempt (the button, the tray): the same stop, the
    // counter ends, and the outcome is told.
    void endByUser();
    // The machine-wide stop; a stop this controller issues is not taken for one from
    // elsewhere.
    bool killOpenVpnProcesses();
    void startTimer();
    void stopTimer();

    // A newer connection screen took over the counting: stop, leaving the stored time to
    // it. Later ticks and window closes write nothing from here.
    void retire();
    bool isRetired() const { return m_retired; }
    // The screen went away: ticks and late events change nothing.
    void takeDown();

Q_SIGNALS:
    // connecting, connected or connectedTime changed.
    void changed();
    // The progress ring runs while an attempt is under way.
    void ringRunningChanged(bool running);
    // The success record found the stored server; the screen's recent index follows it.
    void successRecorded(qint64 storedServerId);

private:
    void onOutput();
    void react(const QList<TunnelSignal>& found);
    void succeed();
    void fail(const TunnelSignalRow& row);
    // Stops OpenVPN and, if the tunnel was up, its counter and the Connected state.
    void endTunnel();
    void onChildEnded();
    void onStopIssued();
    void tick();
    void notify(const QString& text, int ms = -1);
    void setRingRunning(bool running);
    void withStore(std::function<void(PreferenceStore&)> fn);
    void failToStart(const QString& reason);
    void startReconnecting();
    void onAttemptExpired();
    // Tells the tray and notifications, unless a newer screen took over.
    void report(ConnectionStatus::Outcome outcome, const QString& text = QString());
    void readChild(QProcess* process);

    CoreContext& m_ctx;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_reconnecting = false;
    qint64 m_connectedTime = 0;
    QString m_configPath;
    QString m_credentialsPath;
    QPointer<QProcess> m_process;
    TunnelOutputScanner m_scanner;
    // The child of the last attempt is being ended by a stop (ours or someone else's):
    // its end is no failure and its late output means nothing.
    bool m_childStopping = false;
    bool m_ownStop = false;
    bool m_retired = false;
    bool m_takenDown = false;
    bool m_ringRunning = false;
    QTimer m_tickTimer;
    QTimer m_attemptTimer;
    QByteArray m_logTail;
    QByteArray m_errorTail;
};
