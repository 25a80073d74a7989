// The rules of the one tunnel as a table of events: each row puts the machine in a state,
// then sends the events under test and checks the phase, what the screens show, and what
// had to happen. Rows marked "was:" are faults of the client before the tunnel had one
// owner.

#include "core/tunnel/tunnelmachine.h"

#include <QTest>

namespace {
using Phase = TunnelMachine::Phase;
using Event = TunnelMachine::Event;
using Effect = TunnelMachine::Effect;
using Outcome = ConnectionStatus::Outcome;
using Events = QList<Event>;
using Effects = QList<Effect>;
using Outcomes = QList<Outcome>;

const QString failed = QStringLiteral("Failed to connect to VPN. Retry again.");
const QString connected = QStringLiteral("Connected to VPN.");
const QString withErrors =
    QStringLiteral("The VPN could not be set up completely (routes or address). Retry again.");
const QString fatal = QStringLiteral("Exiting due to fatal error. Retry again.");
const QString maximum = QStringLiteral("Maximum connection reached. Wait.. or contact support.");
const QString unreachable =
    QStringLiteral("The VPN tunnel from the last session could not be reached and was stopped.");
const QString dnsGuard = QStringLiteral(
    "The DNS guard could not be turned on, so the VPN was not connected. Check that the Base "
    "Filtering Engine service runs, then retry.");

// What the screens see, in one word.
enum class Shown { Disconnected, Connecting, Connected };

struct Run {
    TunnelMachine::Step all; // every effect, notice and outcome of the events under test
    int launches = 0;
};

Run play(TunnelMachine& m, const Events& events) {
    Run run;
    for (const Event e : events) {
        const TunnelMachine::Step s =
            m.handle(e, e == Event::StartFailed     ? QStringLiteral("No such file")
                        : e == Event::ConfigRefused ? QStringLiteral("up")
                                                    : QString());
        run.all.effects += s.effects;
        run.all.notices += s.notices;
        run.all.outcomes += s.outcomes;
        run.all.outcomeTexts += s.outcomeTexts;
        run.launches += int(s.effects.count(Effect::Launch));
    }
    return run;
}

Shown shownOf(const TunnelMachine& m) {
    if (m.shownConnecting())
        return Shown::Connecting;
    return m.shownConnected() ? Shown::Connected : Shown::Disconnected;
}

} // namespace

Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(Effects)
Q_DECLARE_METATYPE(Outcomes)
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Shown)

class TestTunnelMachine : public QObject {
    Q_OBJECT
private slots:
    void events_data() {
        QTest::addColumn<bool>("wasConnected"); // the store said the tunnel was up
        QTest::addColumn<Events>("before");
        QTest::addColumn<Events>("events");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<int>("launches");
        QTest::addColumn<Effects>("present");
        QTest::addColumn<Effects>("absent");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<Outcomes>("outcomes");

        const Event C = Event::ConnectRequested, D = Event::DisconnectRequested,
                    UP = Event::StateConnected, RE = Event::StateReconnecting,
                    END = Event::ProcessEnded, SB = Event::SwitchBegun, SS = Event::SwitchScheduled,
                    SW = Event::SwitchWaitOver;

        // The main paths.
        QTest::newRow("connect: OpenVPN starts, the attempt has a time limit, the ring runs")
            << false << Events{} << Events{C} << Phase::Connecting << Shown::Connecting << 1
            << Effects{Effect::StartAttemptTimer, Effect::RingOn} << Effects{} << QStringList{}
            << Outcomes{};
        QTest::newRow("up: recorded, counted from zero, told")
            << false << Events{C} << Events{UP} << Phase::Connected << Shown::Connected << 0
            << Effects{Effect::RecordSuccess, Effect::StartCounter, Effect::StopAttemptTimer,
                       Effect::DismissNotice, Effect::RingOff}
            << Effects{} << QStringList{connected} << Outcomes{Outcome::Connected};
        QTest::newRow("disconnect: our OpenVPN is asked to end, then Disconnected")
            << false << Events{C, UP} << Events{D, END} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{Effect::Stop,
                                                   Effect::StopCounter,
                                                   Effect::ForgetConnected,
                                                   Effect::StartGraceTimer,
                                                   Effect::StopGraceTimer,
                                                   Effect::ForgetProcess}
            << Effects{Effect::Kill} << QStringList{} << Outcomes{Outcome::Disconnected};
        QTest::newRow("one that does not end in time is ended by its id")
            << false << Events{C, UP, D} << Events{Event::GraceExpired} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Kill, Effect::StartGraceTimer}
            << Effects{} << QStringList{} << Outcomes{};
        QTest::newRow("two stops in a row: the second finds nothing")
            << false << Events{C, UP, D, END} << Events{D} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{} << Effects{Effect::Stop, Effect::Report}
            << QStringList{} << Outcomes{};
        QTest::newRow("start fails: the reason in the notice, the headline as the outcome")
            << false << Events{C} << Events{Event::StartFailed} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{Effect::RingOff, Effect::StopAttemptTimer}
            << Effects{Effect::Stop}
            << QStringList{QStringLiteral("Failed to start OpenVPN process: No such file")}
            << Outcomes{Outcome::Failed};
        QTest::newRow("configuration refused: nothing started, so nothing to stop")
            << false << Events{C} << Events{Event::ConfigRefused} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{Effect::RingOff, Effect::StopAttemptTimer}
            << Effects{Effect::Stop, Effect::Kill}
            << QStringList{QStringLiteral("This server's configuration cannot be used: it asks "
                                          "for %1. Contact support.")}
            << Outcomes{Outcome::Failed};

        // Failures.
        QTest::newRow("the attempt's time is up: failed, our OpenVPN asked to end")
            << false << Events{C} << Events{Event::AttemptExpired} << Phase::Disconnecting
            << Shown::Disconnected << 0
            << Effects{Effect::Stop, Effect::StartGraceTimer, Effect::ForgetConnected} << Effects{}
            << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("was: CONNECTED,ERROR shown as Connected; now a failure of its own")
            << false << Events{C} << Events{Event::StateConnectedWithErrors} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop}
            << Effects{Effect::StartCounter, Effect::RecordSuccess} << QStringList{withErrors}
            << Outcomes{Outcome::Failed};
        QTest::newRow("a wrong password, told by the interface and by the log: told once")
            << false << Events{C}
            << Events{Event::CredentialsRefused, Event::CredentialsRefused, Event::StateExiting}
            << Phase::Disconnecting << Shown::Disconnected << 0 << Effects{Effect::Stop}
            << Effects{} << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("a fatal error")
            << false << Events{C} << Events{Event::FatalError} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop} << Effects{} << QStringList{fatal}
            << Outcomes{Outcome::Failed};
        // Reported before the fatal end it causes: the notice names the guard, once.
        QTest::newRow("the DNS guard could not be set up")
            << false << Events{C}
            << Events{Event::DnsGuardFailed, Event::FatalError, Event::StateExiting}
            << Phase::Disconnecting << Shown::Disconnected << 0 << Effects{Effect::Stop}
            << Effects{} << QStringList{dnsGuard} << Outcomes{Outcome::Failed};
        QTest::newRow("every offload slot taken")
            << false << Events{C, UP} << Events{Event::OffloadInUse} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop, Effect::StopCounter} << Effects{}
            << QStringList{maximum} << Outcomes{Outcome::Failed};
        QTest::newRow("a system command failed")
            << false << Events{C} << Events{Event::CommandFailed} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop} << Effects{} << QStringList{failed}
            << Outcomes{Outcome::Failed};
        QTest::newRow("was: a dead tunnel stayed Connected with its counter running")
            << false << Events{C, UP} << Events{END} << Phase::Disconnected << Shown::Disconnected
            << 0 << Effects{Effect::StopCounter, Effect::ForgetConnected, Effect::ForgetProcess}
            << Effects{Effect::Stop} << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("OpenVPN exits, not asked to")
            << false << Events{C, UP} << Events{Event::StateExiting, END} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{Effect::StopCounter, Effect::ForgetProcess}
            << Effects{} << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("the management interface is lost: failed, ended by its id")
            << false << Events{C, UP} << Events{Event::ManagementLost} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop} << Effects{} << QStringList{failed}
            << Outcomes{Outcome::Failed};
        QTest::newRow("what a stopped OpenVPN says on its way out changes nothing")
            << false << Events{C, UP, D}
            << Events{Event::FatalError, Event::StateExiting, Event::ManagementLost,
                      Event::AttemptExpired}
            << Phase::Disconnecting << Shown::Disconnected << 0 << Effects{}
            << Effects{Effect::Notice, Effect::Report, Effect::Stop} << QStringList{} << Outcomes{};

        // One owner: what used to belong to a screen that was no longer shown.
        QTest::newRow("was: a second tap while connecting started a second OpenVPN")
            << false << Events{C} << Events{C} << Phase::Connecting << Shown::Connecting << 0
            << Effects{} << Effects{Effect::Stop} << QStringList{} << Outcomes{};
        QTest::newRow("was: an old screen's attempt timer ended the working tunnel")
            << false << Events{C, UP} << Events{Event::AttemptExpired} << Phase::Connected
            << Shown::Connected << 0 << Effects{}
            << Effects{Effect::Stop, Effect::Kill, Effect::Notice} << QStringList{} << Outcomes{};
        QTest::newRow("was: a restart seen only by a retired screen; now Reconnecting")
            << false << Events{C, UP} << Events{RE} << Phase::Reconnecting << Shown::Connected << 0
            << Effects{Effect::PauseCounter, Effect::StartAttemptTimer} << Effects{Effect::Stop}
            << QStringList{QStringLiteral("Reconnecting...")} << Outcomes{Outcome::Reconnecting};
        QTest::newRow("back after reconnecting: the counter goes on")
            << false << Events{C, UP, RE} << Events{UP} << Phase::Connected << Shown::Connected << 0
            << Effects{Effect::ResumeCounter, Effect::StopAttemptTimer}
            << Effects{Effect::StartCounter, Effect::RecordSuccess} << QStringList{connected}
            << Outcomes{Outcome::Back};
        QTest::newRow("was: a reconnect had no time limit")
            << false << Events{C, UP, RE} << Events{Event::AttemptExpired} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop, Effect::StopCounter} << Effects{}
            << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("restarts of an attempt not yet up are its own retries")
            << false << Events{C} << Events{RE, Event::OtherState} << Phase::Connecting
            << Shown::Connecting << 0 << Effects{} << Effects{Effect::Notice} << QStringList{}
            << Outcomes{};
        QTest::newRow("a connect while the old OpenVPN still ends starts once it has ended")
            << false << Events{C, UP, D} << Events{C, END} << Phase::Connecting << Shown::Connecting
            << 1 << Effects{Effect::RingOn} << Effects{} << QStringList{} << Outcomes{};

        // Server switches.
        QTest::newRow("a switch: the old tunnel ends, the wait, the new one, the request goes")
            << false << Events{C, UP} << Events{SB, SS, END, SW} << Phase::Connecting
            << Shown::Connecting << 1
            << Effects{Effect::Stop, Effect::StopCounter, Effect::StartSwitchTimer,
                       Effect::ClearSwitchRequest}
            << Effects{Effect::Report} << QStringList{} << Outcomes{};
        QTest::newRow("a wait that ends before the old OpenVPN: the new one waits for it")
            << false << Events{C, UP, SB, SS} << Events{SW, END} << Phase::Connecting
            << Shown::Connecting << 1 << Effects{} << Effects{} << QStringList{} << Outcomes{};
        QTest::newRow("was: the tray's Disconnect did nothing during a switch")
            << false << Events{C, UP, SB, SS} << Events{D} << Phase::Disconnecting
            << Shown::Disconnected << 0
            << Effects{Effect::StopSwitchTimer, Effect::ClearSwitchRequest} << Effects{}
            << QStringList{} << Outcomes{Outcome::Disconnected};
        QTest::newRow("was: a switch the user ended reconnected after the wait")
            << false << Events{SB, SS, D} << Events{SW} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{} << Effects{} << QStringList{} << Outcomes{};
        QTest::newRow("was: a tap on Connecting... during a switch started another OpenVPN")
            << false << Events{SB, SS} << Events{C} << Phase::Disconnected << Shown::Connecting << 0
            << Effects{} << Effects{} << QStringList{} << Outcomes{};
        QTest::newRow("was: a failed switch showed Connecting... for ever")
            << false << Events{SB, SS, SW} << Events{Event::AttemptExpired, END}
            << Phase::Disconnected << Shown::Disconnected << 0 << Effects{} << Effects{}
            << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("a switch whose service could not be loaded: the request stays stored")
            << false << Events{SB} << Events{Event::SwitchAbandoned} << Phase::Disconnected
            << Shown::Disconnected << 0 << Effects{} << Effects{Effect::ClearSwitchRequest}
            << QStringList{} << Outcomes{};

        // A start of the client that finds an OpenVPN of an earlier run.
        QTest::newRow("taken over while up: Connected with the stored time, nothing told")
            << true << Events{Event::ResumeFound} << Events{Event::Ready, UP} << Phase::Connected
            << Shown::Connected << 0 << Effects{Effect::ResumeCounter, Effect::StopAttemptTimer}
            << Effects{Effect::Notice, Effect::Report, Effect::RecordSuccess} << QStringList{}
            << Outcomes{};
        QTest::newRow("was: a take-over that came up unwatched forgot it was connected")
            << false << Events{Event::ResumeFound} << Events{Event::Ready, UP} << Phase::Connected
            << Shown::Connected << 0
            << Effects{Effect::RecordSuccess, Effect::StartCounter, Effect::StopAttemptTimer,
                       Effect::DismissNotice, Effect::RingOff}
            << Effects{Effect::ResumeCounter} << QStringList{connected}
            << Outcomes{Outcome::Connected};
        QTest::newRow("was: taken over while reconnecting, shown Connected")
            << true << Events{Event::ResumeFound} << Events{RE} << Phase::Reconnecting
            << Shown::Connected << 0 << Effects{Effect::PauseCounter, Effect::StartAttemptTimer}
            << Effects{Effect::ResumeCounter} << QStringList{} << Outcomes{};
        QTest::newRow("taken over before it was ever up: still an attempt")
            << false << Events{Event::ResumeFound} << Events{Event::OtherState} << Phase::Connecting
            << Shown::Connecting << 0 << Effects{Effect::StartAttemptTimer} << Effects{}
            << QStringList{} << Outcomes{};
        QTest::newRow("taken over, then disconnected")
            << true << Events{Event::ResumeFound, UP} << Events{D} << Phase::Disconnecting
            << Shown::Disconnected << 0 << Effects{Effect::Stop, Effect::StopCounter} << Effects{}
            << QStringList{} << Outcomes{Outcome::Disconnected};
        QTest::newRow("a sign-out, or an expired one, while taking over ends it")
            << true << Events{Event::ResumeFound} << Events{D} << Phase::Disconnecting
            << Shown::Disconnected << 0
            << Effects{Effect::Stop, Effect::StopCounter, Effect::ForgetConnected} << Effects{}
            << QStringList{} << Outcomes{Outcome::Disconnected};
        // A take-over that cannot get in ends the tunnel in order and says so.
        QTest::newRow("was: ours but no password kept, ended without a word")
            << true << Events{} << Events{Event::ResumeUnreachable} << Phase::Disconnecting
            << Shown::Disconnected << 0
            << Effects{Effect::Stop, Effect::StartGraceTimer, Effect::StopCounter,
                       Effect::ForgetConnected}
            << Effects{Effect::OpenManagement} << QStringList{unreachable}
            << Outcomes{Outcome::Failed};
        QTest::newRow("was: a stale password refused while taking over, told as a failed connect")
            << true << Events{Event::ResumeFound} << Events{Event::ManagementLost}
            << Phase::Disconnecting << Shown::Disconnected << 0
            << Effects{Effect::Stop, Effect::StopCounter} << Effects{} << QStringList{unreachable}
            << Outcomes{Outcome::Failed};
        QTest::newRow("was: the credential store still silent when the take-over's time ran out")
            << true << Events{Event::ResumeFound} << Events{Event::AttemptExpired}
            << Phase::Disconnecting << Shown::Disconnected << 0
            << Effects{Effect::Stop, Effect::StopCounter} << Effects{} << QStringList{unreachable}
            << Outcomes{Outcome::Failed};
        QTest::newRow("the store answers without the password while the take-over waits")
            << true << Events{Event::ResumeFound} << Events{Event::ResumeUnreachable}
            << Phase::Disconnecting << Shown::Disconnected << 0 << Effects{Effect::Stop}
            << Effects{} << QStringList{unreachable} << Outcomes{Outcome::Failed};
        QTest::newRow("taken over, its interface lost once states came: a failed connection")
            << true << Events{Event::ResumeFound, UP} << Events{Event::ManagementLost}
            << Phase::Disconnecting << Shown::Disconnected << 0 << Effects{Effect::Stop}
            << Effects{} << QStringList{failed} << Outcomes{Outcome::Failed};
        QTest::newRow("no way in is nothing to a tunnel already driven")
            << false << Events{C} << Events{Event::ResumeUnreachable} << Phase::Connecting
            << Shown::Connecting << 0 << Effects{} << Effects{Effect::Stop} << QStringList{}
            << Outcomes{};
        QTest::newRow("gone, or not ours any more: Disconnected and forgotten")
            << true << Events{} << Events{Event::ResumeNotFound} << Phase::Disconnected
            << Shown::Disconnected << 0
            << Effects{Effect::ForgetProcess, Effect::ForgetConnected, Effect::StopCounter}
            << Effects{Effect::OpenManagement} << QStringList{} << Outcomes{};
    }

    void events() {
        QFETCH(bool, wasConnected);
        QFETCH(Events, before);
        QFETCH(Events, events);
        QFETCH(Phase, phase);
        QFETCH(Shown, shown);
        QFETCH(int, launches);
        QFETCH(Effects, present);
        QFETCH(Effects, absent);
        QFETCH(QStringList, notices);
        QFETCH(Outcomes, outcomes);

        TunnelMachine m;
        m.setWasConnected(wasConnected);
        play(m, before);
        const Run run = play(m, events);
        QCOMPARE(m.phase(), phase);
        QCOMPARE(shownOf(m), shown);
        QCOMPARE(run.launches, launches);
        for (const Effect e : present)
            QVERIFY2(run.all.effects.contains(e), qPrintable(QString::number(int(e))));
        for (const Effect e : absent)
            QVERIFY2(!run.all.effects.contains(e), qPrintable(QString::number(int(e))));
        QCOMPARE(run.all.notices, notices);
        QCOMPARE(run.all.outcomes, outcomes);
        // Every notice and outcome has its effect, in the same number.
        QCOMPARE(run.all.effects.count(Effect::Notice), run.all.notices.size());
        QCOMPARE(run.all.effects.count(Effect::Report), run.all.outcomes.size());
    }

    // Whether a switch leaves a connection of ours that the service may still count: it
    // ended our tunnel while up (or while that tunnel was ending from up), not an attempt
    // or a tunnel long gone.
    void switchFromOwnConnection_data() {
        QTest::addColumn<bool>("wasConnected");
        QTest::addColumn<Events>("events");
        QTest::addColumn<bool>("own");
        const Event C = Event::ConnectRequested, D = Event::DisconnectRequested,
                    UP = Event::StateConnected, END = Event::ProcessEnded, SB = Event::SwitchBegun,
                    SS = Event::SwitchScheduled, SW = Event::SwitchWaitOver;
        QTest::newRow("was: a switch from a live tunnel at the limit disconnected the user")
            << false << Events{C, UP, SB} << true;
        QTest::newRow("... and still once the old OpenVPN has ended")
            << false << Events{C, UP, SB, SS, END} << true;
        QTest::newRow("while reconnecting")
            << false << Events{C, UP, Event::StateReconnecting, SB} << true;
        QTest::newRow("taken over while up") << true << Events{Event::ResumeFound, SB} << true;
        QTest::newRow("the server list ends the tunnel first, then switches")
            << false << Events{C, UP, D, SB} << true;
        QTest::newRow("from an attempt that was never up") << false << Events{C, SB} << false;
        QTest::newRow("from a tunnel that had ended")
            << false << Events{C, UP, D, END, SB} << false;
        QTest::newRow("with nothing running") << false << Events{SB} << false;
        QTest::newRow("over once the new attempt starts")
            << false << Events{C, UP, SB, SS, END, SW} << false;
        QTest::newRow("over when the user ends it") << false << Events{C, UP, SB, D} << false;
        QTest::newRow("over when it is abandoned")
            << false << Events{C, UP, SB, Event::SwitchAbandoned} << false;
    }
    void switchFromOwnConnection() {
        QFETCH(bool, wasConnected);
        QFETCH(Events, events);
        QFETCH(bool, own);
        TunnelMachine m;
        m.setWasConnected(wasConnected);
        play(m, events);
        QCOMPARE(m.switchFromOwnConnection(), own);
    }

    // The order in which a success is carried out: the record before the counter's first
    // tick, the old notice gone before "Connected to VPN." shows.
    void successOrder() {
        TunnelMachine m;
        m.handle(Event::ConnectRequested);
        const Effects e = m.handle(Event::StateConnected).effects;
        QVERIFY(e.indexOf(Effect::RecordSuccess) < e.indexOf(Effect::StartCounter));
        QVERIFY(e.indexOf(Effect::DismissNotice) < e.indexOf(Effect::Notice));
    }

    // A stop asks first: the forceful end only ever follows an unanswered request.
    void stopBeforeKill() {
        TunnelMachine m;
        m.handle(Event::ConnectRequested);
        m.handle(Event::StateConnected);
        const Effects first = m.handle(Event::DisconnectRequested).effects;
        QVERIFY(first.contains(Effect::Stop));
        QVERIFY(!first.contains(Effect::Kill));
        QVERIFY(m.handle(Event::GraceExpired).effects.contains(Effect::Kill));
        // Still there after the kill: given up on, and a new attempt may start.
        QVERIFY(m.handle(Event::GraceExpired).effects.contains(Effect::ForgetProcess));
        QCOMPARE(m.phase(), Phase::Disconnected);
        QVERIFY(m.handle(Event::ConnectRequested).effects.contains(Effect::Launch));
    }
};

QTEST_GUILESS_MAIN(TestTunnelMachine)
#include "test_tunnelmachine.moc"
