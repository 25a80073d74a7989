#pragma once

#include "core/tunnel/connectionstatus.h"

#include <QList>
#include <QString>

// The rules of the one tunnel, apart from processes, sockets and timers: what each event
// does to the state, and what must happen because of it. The tunnel owner feeds it events
// and carries out the effects it returns, in order; tests feed it tables of events.
class TunnelMachine {
public:
    enum class Phase {
        Disconnected,
        Connecting, // an OpenVPN of ours is starting or trying to reach its server
        Connected,
        Reconnecting,  // a live tunnel that OpenVPN restarts; the counter waits
        Disconnecting, // our OpenVPN was asked to end and has not yet ended
        Resuming,      // an OpenVPN left by an earlier run of the client is being taken over
    };

    enum class Event {
        ConnectRequested,         // the button, the tray, or the end of a switch's wait
        DisconnectRequested,      // the user (button, tray, sign-out, a server screen)
        StartFailed,              // OpenVPN could not be started
        ConfigRefused,            // the configuration asks for a directive (detail) we refuse
        ConfigUnreadable,         // OpenVPN could not read a line (detail: its number) of it
        Ready,                    // the management interface answers
        StateConnected,           // CONNECTED,SUCCESS
        StateConnectedWithErrors, // CONNECTED,ERROR: up, but routes or addresses failed
        StateReconnecting,        // RECONNECTING
        StateExiting,             // EXITING
        OtherState,               // any state of a tunnel on its way up (WAIT, AUTH, ...)
        CredentialsRefused,       // the server refused the user name or password
        CommandFailed,            // a log line: a system command OpenVPN ran failed
        OffloadInUse,             // a log line: every data channel offload slot is taken
        DnsGuardFailed,           // a log line: the DNS guard could not be set up
        FatalError,               // a log line: OpenVPN gives up
        ManagementLost,           // the management interface closed while OpenVPN may still run
        ProcessEnded,             // our OpenVPN has ended
        AttemptExpired,           // connectAttempt has passed since the attempt or reconnect began
        GraceExpired,             // an OpenVPN asked to end is still running
        SwitchBegun,              // a server switch: the tunnel ends, a new one follows
        SwitchScheduled,          // the new server's configuration is written: wait, then connect
        SwitchWaitOver,
        SwitchAbandoned, // the switch could not be prepared (no service detail, the limit)
        ResumeFound,     // an OpenVPN of ours from an earlier run still runs
        ResumeNotFound,  // none, or one that is not ours any more
        // Ours, with no way into its management interface: no password was kept for it
        // (Windows), or the one kept was refused
        ResumeUnreachable,
    };

    enum class Effect {
        Launch,         // start OpenVPN with the latest request
        Stop,           // ask our OpenVPN to end (management SIGTERM, else by its id)
        Kill,           // end it by its id, now
        OpenManagement, // reach the management interface of a found OpenVPN
        StartAttemptTimer,
        StopAttemptTimer,
        StartGraceTimer,
        StopGraceTimer,
        StartSwitchTimer,
        StopSwitchTimer,
        StartCounter,  // from zero when it was stopped
        ResumeCounter, // from where it waited (or from the stored time after a restart)
        PauseCounter,
        StopCounter,        // the stopped mark, and the stored duration goes
        RecordSuccess,      // previousserverid and isconnected
        ForgetConnected,    // isconnected goes
        ClearSwitchRequest, // the stored switch keys go
        ForgetProcess,      // what found our OpenVPN again goes (process id, port, password)
        DismissNotice,
        Notice, // text in Step::notices, in order
        Report, // outcome in Step::outcomes, in order
        RingOn,
        RingOff,
    };

    // What one event produced.
    struct Step {
        QList<Effect> effects;
        // The notices' texts in English, translated when shown; "Failed to start OpenVPN
        // process: " is followed by the reason.
        QStringList notices;
        // Per notice: what takes the place of its %1 once translated, or nothing.
        QStringList noticeArguments;
        QList<ConnectionStatus::Outcome> outcomes;
        QStringList outcomeTexts;

        bool has(Effect e) const { return effects.contains(e); }
    };

    Step handle(Event event, const QString& detail = QString());

    Phase phase() const { return m_phase; }
    bool switching() const { return m_switching; }
    // A switch under way began by ending our own connection while it was up (or while it
    // was ending from up): the service may still count that connection, which is leaving
    // to make room for the new one.
    bool switchFromOwnConnection() const { return m_switching && m_switchFromOwn; }
    // A launch waits for the previous OpenVPN to end.
    bool launchPending() const { return m_launchPending; }
    // What the user sees: an attempt, a switch, or a launch waiting for the old OpenVPN.
    bool shownConnecting() const;
    // Up, or restarting while up: a tap ends it.
    bool shownConnected() const {
        return m_phase == Phase::Connected || m_phase == Phase::Reconnecting;
    }
    // Whether a tunnel was up when the client last stopped (read from the store at start).
    void setWasConnected(bool on) { m_wasConnected = on; }

    static const char* failedNotice();

private:
    // Up, or taken over from a run in which it was up.
    bool up() const;
    void launch(Step& s);
    // Now when no OpenVPN of ours runs; once the one that is ending has ended otherwise.
    void launchWhenFree(Step& s);
    void fail(Step& s, const char* notice, bool processGone);
    void stop(Step& s);
    void cancelSwitch(Step& s);
    void notice(Step& s, const QString& text, const QString& argument = QString());
    void report(Step& s, ConnectionStatus::Outcome outcome, const QString& text = QString());

    Phase m_phase = Phase::Disconnected;
    bool m_switching = false;
    bool m_switchScheduled = false;
    bool m_launchPending = false;
    bool m_wasConnected = false;
    // The OpenVPN that is ending was up when it was asked to end.
    bool m_endingWasUp = false;
    bool m_switchFromOwn = false;
    int m_kills = 0;
};
