#include "tunnelmachine.h"

#include <QtGlobal>

namespace {
using Phase = TunnelMachine::Phase;
using Effect = TunnelMachine::Effect;
using Outcome = ConnectionStatus::Outcome;

const char* const connectedNotice = QT_TRANSLATE_NOOP("Tunnel", "Connected to VPN.");
const char* const failed = QT_TRANSLATE_NOOP("Tunnel", "Failed to connect to VPN. Retry again.");
const char* const maxNotice =
    QT_TRANSLATE_NOOP("Tunnel", "Maximum connection reached. Wait.. or contact support.");
const char* const fatalNotice =
    QT_TRANSLATE_NOOP("Tunnel", "Exiting due to fatal error. Retry again.");
// OpenVPN came up but could not set a route or the adapter's address: traffic would pass
// beside the tunnel, so it is a failure, never Connected.
const char* const withErrorsNotice = QT_TRANSLATE_NOOP(
    "Tunnel", "The VPN could not be set up completely (routes or address). Retry again.");
// --block-outside-dns keeps Windows from asking DNS servers beside the tunnel; it needs the
// Windows Filtering Platform (the Base Filtering Engine service).
const char* const dnsGuardNotice =
    QT_TRANSLATE_NOOP("Tunnel", "The DNS guard could not be turned on, so the VPN was not "
                                "connected. Check that the Base Filtering Engine service "
                                "runs, then retry.");
const char* const reconnectingNotice = QT_TRANSLATE_NOOP("Tunnel", "Reconnecting...");
// A tunnel left running by the last session that cannot be driven is ended rather than left
// out of reach; the user learns that their traffic no longer goes through the VPN.
const char* const unreachableNotice = QT_TRANSLATE_NOOP(
    "Tunnel", "The VPN tunnel from the last session could not be reached and was stopped.");
const char* const startFailed = QT_TRANSLATE_NOOP("Tunnel", "Failed to start OpenVPN process");
// The downloaded configuration is not a plain VPN client configuration: OpenVPN is not
// started with it (openvpnconfigpolicy.h).
const char* const configRefused = QT_TRANSLATE_NOOP(
    "Tunnel", "This server's configuration cannot be used: it asks for %1. Contact support.");
const char* const configUnreadable = QT_TRANSLATE_NOOP(
    "Tunnel", "This server's configuration cannot be used: line %1 cannot be read. Contact "
              "support.");

bool live(Phase p) {
    return p == Phase::Connecting || p == Phase::Connected || p == Phase::Reconnecting ||
           p == Phase::Resuming;
}
} // namespace

const char* TunnelMachine::failedNotice() {
    return failed;
}

bool TunnelMachine::shownConnecting() const {
    return m_phase == Phase::Connecting || m_phase == Phase::Resuming || m_switching ||
           m_launchPending;
}

bool TunnelMachine::up() const {
    return shownConnected() || (m_phase == Phase::Resuming && m_wasConnected);
}

void TunnelMachine::notice(Step& s, const QString& text, const QString& argument) {
    s.effects.append(Effect::Notice);
    s.notices.append(text);
    s.noticeArguments.append(argument);
}

void TunnelMachine::report(Step& s, ConnectionStatus::Outcome outcome, const QString& text) {
    s.effects.append(Effect::Report);
    s.outcomes.append(outcome);
    s.outcomeTexts.append(text);
}

void TunnelMachine::launch(Step& s) {
    m_phase = Phase::Connecting;
    m_launchPending = false;
    m_endingWasUp = false;
    m_kills = 0;
    s.effects << Effect::Launch << Effect::StartAttemptTimer << Effect::RingOn;
}

void TunnelMachine::launchWhenFree(Step& s) {
    if (m_phase == Phase::Disconnected) {
        launch(s);
    } else if (m_phase == Phase::Disconnecting) {
        // One OpenVPN at a time: the new one starts once the old one has ended.
        m_launchPending = true;
        s.effects << Effect::RingOn;
    }
}

void TunnelMachine::stop(Step& s) {
    s.effects << Effect::StopAttemptTimer << Effect::RingOff << Effect::StopCounter
              << Effect::ForgetConnected << Effect::Stop << Effect::StartGraceTimer;
    m_endingWasUp = up();
    m_phase = Phase::Disconnecting;
    m_kills = 0;
}

void TunnelMachine::fail(Step& s, const char* text, bool processGone) {
    notice(s, QString::fromLatin1(text));
    report(s, Outcome::Failed, QString::fromLatin1(text));
    m_launchPending = false;
    if (!processGone) {
        stop(s);
        return;
    }
    s.effects << Effect::StopAttemptTimer << Effect::StopGraceTimer << Effect::RingOff
              << Effect::StopCounter << Effect::ForgetConnected << Effect::ForgetProcess;
    m_phase = Phase::Disconnected;
}

void TunnelMachine::cancelSwitch(Step& s) {
    if (m_switchScheduled)
        s.effects << Effect::StopSwitchTimer;
    if (m_switching)
        s.effects << Effect::ClearSwitchRequest;
    m_switching = false;
    m_switchFromOwn = false;
    m_switchScheduled = false;
    m_launchPending = false;
    s.effects << Effect::RingOff;
}

TunnelMachine::Step TunnelMachine::handle(Event event, const QString& detail) {
    Step s;
    switch (event) {
    case Event::ConnectRequested:
        // A tap while an attempt or a switch is under way is refused by the screen with a
        // notice; whatever else asks changes nothing then.
        if (shownConnecting())
            break;
        launchWhenFree(s);
        break;

    case Event::DisconnectRequested:
        if (live(m_phase)) {
            stop(s);
            report(s, Outcome::Disconnected);
        } else if (m_switching || m_launchPending) {
            cancelSwitch(s);
            report(s, Outcome::Disconnected);
        }
        break;

    case Event::StartFailed:
        if (m_phase != Phase::Connecting)
            break;
        notice(s, QString::fromLatin1(startFailed) + QStringLiteral(": ") + detail);
        // Outcomes may be shown outside the window: the headline, without the system's
        // reason, which can name the user's folders.
        report(s, Outcome::Failed, QString::fromLatin1(startFailed));
        s.effects << Effect::StopAttemptTimer << Effect::RingOff << Effect::ForgetProcess;
        m_phase = Phase::Disconnected;
        break;

    case Event::ConfigRefused:
    case Event::ConfigUnreadable: {
        // Refused before OpenVPN starts: there is nothing to stop.
        if (m_phase != Phase::Connecting)
            break;
        const char* text = event == Event::ConfigRefused ? configRefused : configUnreadable;
        notice(s, QString::fromLatin1(text), detail);
        report(s, Outcome::Failed, QString::fromLatin1(startFailed));
        s.effects << Effect::StopAttemptTimer << Effect::RingOff << Effect::ForgetProcess;
        m_phase = Phase::Disconnected;
        break;
    }

    case Event::Ready:
        break;

    case Event::StateConnected:
        if (m_phase == Phase::Connecting) {
            m_phase = Phase::Connected;
            s.effects << Effect::StopAttemptTimer << Effect::RecordSuccess << Effect::RingOff
                      << Effect::StartCounter << Effect::DismissNotice;
            notice(s, QString::fromLatin1(connectedNotice));
            report(s, Outcome::Connected);
        } else if (m_phase == Phase::Reconnecting) {
            m_phase = Phase::Connected;
            s.effects << Effect::StopAttemptTimer << Effect::ResumeCounter;
            notice(s, QString::fromLatin1(connectedNotice));
            report(s, Outcome::Back);
        } else if (m_phase == Phase::Resuming && m_wasConnected) {
            // Taken over as it runs: the stored time goes on, nothing new to announce.
            m_phase = Phase::Connected;
            s.effects << Effect::StopAttemptTimer << Effect::ResumeCounter;
        } else if (m_phase == Phase::Resuming) {
            // An attempt of an earlier run that came up while no client watched: a
            // connection that begins now, recorded and counted as any other.
            m_phase = Phase::Connected;
            s.effects << Effect::StopAttemptTimer << Effect::RecordSuccess << Effect::RingOff
                      << Effect::StartCounter << Effect::DismissNotice;
            notice(s, QString::fromLatin1(connectedNotice));
            report(s, Outcome::Connected);
        }
        break;

    case Event::StateConnectedWithErrors:
        if (live(m_phase))
            fail(s, withErrorsNotice, false);
        break;

    case Event::StateReconnecting:
    case Event::OtherState:
        if (m_phase == Phase::Connected && event == Event::StateReconnecting) {
            m_phase = Phase::Reconnecting;
            // A reconnect ends like an attempt when it has not succeeded in time.
            s.effects << Effect::PauseCounter << Effect::StartAttemptTimer;
            notice(s, QString::fromLatin1(reconnectingNotice));
            report(s, Outcome::Reconnecting);
        } else if (m_phase == Phase::Resuming) {
            // Found on its way (back) up: a tunnel that was up is reconnecting, not
            // connected; one that never was is still an attempt.
            m_phase = m_wasConnected ? Phase::Reconnecting : Phase::Connecting;
            s.effects << Effect::StartAttemptTimer;
            if (m_wasConnected)
                s.effects << Effect::PauseCounter;
            else
                s.effects << Effect::RingOn;
        }
        break;

    case Event::StateExiting:
    case Event::ManagementLost:
        // Not asked for by us: OpenVPN is ending (or can no longer be driven); make sure it
        // does, and say so. A take-over that never got in (its password refused, the other
        // end not our OpenVPN) says that it could not reach the tunnel.
        if (m_phase == Phase::Resuming && event == Event::ManagementLost)
            fail(s, unreachableNotice, false);
        else if (live(m_phase))
            fail(s, failed, false);
        break;

    case Event::CredentialsRefused:
    case Event::CommandFailed:
        if (live(m_phase))
            fail(s, failed, false);
        break;

    case Event::OffloadInUse:
        if (live(m_phase))
            fail(s, maxNotice, false);
        break;

    case Event::DnsGuardFailed:
        if (live(m_phase))
            fail(s, dnsGuardNotice, false);
        break;

    case Event::FatalError:
        if (live(m_phase))
            fail(s, fatalNotice, false);
        break;

    case Event::ProcessEnded:
        if (live(m_phase)) {
            fail(s, failed, true);
        } else if (m_phase == Phase::Disconnecting) {
            m_phase = Phase::Disconnected;
            m_endingWasUp = false;
            s.effects << Effect::StopGraceTimer << Effect::ForgetProcess;
            if (m_launchPending)
                launch(s);
        }
        break;

    case Event::AttemptExpired:
        // A take-over still without a state: its interface (or the credential store with
        // its password) did not answer in time.
        if (m_phase == Phase::Resuming)
            fail(s, unreachableNotice, false);
        else if (m_phase == Phase::Connecting || m_phase == Phase::Reconnecting)
            fail(s, failed, false);
        break;

    case Event::GraceExpired:
        if (m_phase != Phase::Disconnecting)
            break;
        if (m_kills == 0) {
            ++m_kills;
            s.effects << Effect::Kill << Effect::StartGraceTimer;
        } else {
            // It cannot be ended from here; it is no longer ours to wait for.
            m_phase = Phase::Disconnected;
            m_endingWasUp = false;
            s.effects << Effect::ForgetProcess;
            if (m_launchPending)
                launch(s);
        }
        break;

    case Event::SwitchBegun:
        if (m_switching)
            break;
        m_switching = true;
        m_switchFromOwn = up() || (m_phase == Phase::Disconnecting && m_endingWasUp);
        m_launchPending = false;
        if (live(m_phase))
            stop(s);
        else
            s.effects << Effect::RingOff;
        break;

    case Event::SwitchScheduled:
        if (!m_switching) {
            s = handle(Event::SwitchBegun);
        }
        if (!m_switchScheduled) {
            m_switchScheduled = true;
            s.effects << Effect::StartSwitchTimer;
        }
        break;

    case Event::SwitchWaitOver:
        if (!m_switching || !m_switchScheduled)
            break;
        m_switching = false;
        m_switchFromOwn = false;
        m_switchScheduled = false;
        s.effects << Effect::ClearSwitchRequest;
        launchWhenFree(s);
        break;

    case Event::SwitchAbandoned:
        // The stored request stays: a later load of the service may still carry it out.
        if (m_switching && !m_switchScheduled) {
            m_switching = false;
            m_switchFromOwn = false;
        }
        break;

    case Event::ResumeFound:
        if (m_phase != Phase::Disconnected)
            break;
        m_phase = Phase::Resuming;
        s.effects << Effect::OpenManagement << Effect::StartAttemptTimer;
        break;

    case Event::ResumeNotFound:
        if (m_phase != Phase::Disconnected)
            break;
        s.effects << Effect::ForgetProcess << Effect::ForgetConnected << Effect::StopCounter;
        break;

    case Event::ResumeUnreachable:
        // Ended in order (as a disconnect), and said so: never silently.
        if (m_phase == Phase::Disconnected || m_phase == Phase::Resuming)
            fail(s, unreachableNotice, false);
        break;
    }
    return s;
}
