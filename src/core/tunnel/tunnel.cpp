#include "tunnel.h"

#include "core/corecontext.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/connectionlog.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/openvpnconfigpolicy.h"
#include "core/tunnel/openvpnmanagement.h"
#include "platform/openvpnlauncher.h"
#include "platform/privatetempdir.h"
#include "platform/tunnelprocess.h"
#include "platform/tunnelservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>

namespace {
using Event = TunnelMachine::Event;
using Effect = TunnelMachine::Effect;

// Enough to be unguessable; base64 keeps it one printable word on one line. Only Windows'
// interface has a password: elsewhere the start that calls this is compiled but never taken.
[[maybe_unused]] QByteArray newManagementPassword() {
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), raw.size() / 4);
    return raw.toBase64();
}

Event eventFor(TunnelSignal s) {
    switch (s) {
    case TunnelSignal::CommandFailed:
        return Event::CommandFailed;
    case TunnelSignal::OffloadInUse:
    case TunnelSignal::NoOffloadSlot:
        return Event::OffloadInUse;
    case TunnelSignal::DnsGuardFailed:
        return Event::DnsGuardFailed;
    case TunnelSignal::FatalError:
        return Event::FatalError;
    case TunnelSignal::AuthFailed:
        break;
    }
    return Event::CredentialsRefused;
}
} // namespace

Tunnel::Tunnel(CoreContext& context, QObject* parent) : QObject(parent), m_ctx(context) {
    m_tickTimer.setInterval(m_ctx.timings.tickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &Tunnel::tick);
    for (QTimer* t : {&m_attemptTimer, &m_graceTimer, &m_switchTimer})
        t->setSingleShot(true);
    connect(&m_attemptTimer, &QTimer::timeout, this, [this] { feed(Event::AttemptExpired); });
    connect(&m_graceTimer, &QTimer::timeout, this, [this] { feed(Event::GraceExpired); });
    connect(&m_switchTimer, &QTimer::timeout, this, [this] { feed(Event::SwitchWaitOver); });
    m_pollTimer.setInterval(std::max(1, m_ctx.timings.processPollMs));
    connect(&m_pollTimer, &QTimer::timeout, this, &Tunnel::onPoll);
    m_terminateTimer.setSingleShot(true);
    connect(&m_terminateTimer, &QTimer::timeout, this, [this] { endIfOurs(true); });
    if (m_ctx.status)
        connect(m_ctx.status, &ConnectionStatus::disconnectRequested, this,
                &Tunnel::disconnectTunnel);
    // Before anything else may start a tunnel: a start finds what it may take over first.
    if (m_ctx.prefs && m_ctx.prefs->isOpen())
        resume();
    else if (m_ctx.prefs)
        m_ctx.prefs->whenOpen(this, [this](PreferenceStore&) { resume(); });
}

Tunnel::~Tunnel() {
    // The tunnel outlives the client: the management connection just drops (OpenVPN
    // waits for the next one), and the child is let go rather than killed.
    if (m_management) {
        m_management->close();
        delete m_management;
        m_management = nullptr;
    }
    if (m_process)
        releaseOpenVpnChild(m_process);
}

bool Tunnel::processLive() const {
    return (m_process && m_process->state() != QProcess::NotRunning) || m_pid != 0 ||
           m_serviceRequest;
}

QString Tunnel::configPathFor(qint64 serviceid, QString* error) const {
    const QString dir = PrivateTempDir::ensure(m_ctx.tempDir, error);
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + QString::number(serviceid) + QStringLiteral(".ovpn");
}

void Tunnel::connectTunnel(const Request& request) {
    if (!connecting() && !connected()) {
        m_request = request;
        m_haveRequest = true;
    }
    feed(Event::ConnectRequested);
}

void Tunnel::disconnectTunnel() {
    feed(Event::DisconnectRequested);
}

void Tunnel::beginSwitch() {
    feed(Event::SwitchBegun);
}

void Tunnel::switchServer(const Request& request) {
    m_request = request;
    m_haveRequest = true;
    feed(Event::SwitchScheduled);
}

void Tunnel::abandonSwitch() {
    feed(Event::SwitchAbandoned);
}

void Tunnel::offerCredentials(const Request& request) {
    // The credentials of another service than the running tunnel's are not its own.
    if (processLive() && request.serviceid != m_request.serviceid)
        return;
    m_request = request;
    m_haveRequest = true;
    if (m_management)
        m_management->setCredentials(request.username, request.password);
    if (m_ctx.connectionLog)
        m_ctx.connectionLog->addSecret(request.password);
}

void Tunnel::feed(TunnelMachine::Event event, const QString& detail) {
    // An event that arrives while a step is carried out (a start that fails at once, a
    // stop with nothing to stop) waits for that step to end: effects never interleave.
    m_queue.append({event, detail});
    if (m_applying)
        return;
    m_applying = true;
    while (!m_queue.isEmpty()) {
        const auto [next, nextDetail] = m_queue.takeFirst();
        apply(m_machine.handle(next, nextDetail));
    }
    m_applying = false;
    Q_EMIT changed();
}

void Tunnel::apply(const TunnelMachine::Step& step) {
    qsizetype notice = 0;
    qsizetype outcome = 0;
    for (const Effect effect : step.effects) {
        switch (effect) {
        case Effect::Launch:
            launch();
            break;
        case Effect::Stop:
        case Effect::Kill:
            if (!processLive())
                m_queue.append({Event::ProcessEnded, {}});
            else
                stopProcess(effect == Effect::Kill);
            break;
        case Effect::OpenManagement:
            openManagement(m_port, m_resumeSecret);
            m_resumeSecret.clear();
            break;
        case Effect::StartAttemptTimer:
            m_attemptTimer.start(std::max(1, m_ctx.timings.connectAttemptMs));
            break;
        case Effect::StopAttemptTimer:
            m_attemptTimer.stop();
            break;
        case Effect::StartGraceTimer:
            m_graceTimer.start(std::max(1, m_ctx.timings.stopGraceMs));
            break;
        case Effect::StopGraceTimer:
            m_graceTimer.stop();
            break;
        case Effect::StartSwitchTimer:
            m_switchTimer.start(std::max(0, m_ctx.timings.reconnectMs));
            break;
        case Effect::StopSwitchTimer:
            m_switchTimer.stop();
            break;
        case Effect::StartCounter:
        case Effect::ResumeCounter:
            // A success after a stop counts from zero, before the first tick.
            if (m_connectedTime == stoppedMark)
                m_connectedTime = 0;
            m_tickTimer.start(m_ctx.timings.tickMs);
            break;
        case Effect::PauseCounter:
            m_tickTimer.stop();
            break;
        case Effect::StopCounter:
            m_connectedTime = stoppedMark;
            m_tickTimer.stop();
            withStore([](PreferenceStore& store) { store.remove(Keys::duration); });
            break;
        case Effect::RecordSuccess:
            withStore([this](PreferenceStore& store) {
                const std::optional<qint64> serverid = store.get(Keys::serverid);
                Q_EMIT successRecorded(serverid.value_or(-1));
                if (serverid)
                    store.set(Keys::previousserverid, *serverid);
                store.set(Keys::isconnected, 1);
            });
            break;
        case Effect::ForgetConnected:
            withStore([](PreferenceStore& store) { store.remove(Keys::isconnected); });
            break;
        case Effect::ClearSwitchRequest:
            withStore([](PreferenceStore& store) {
                store.remove(Keys::clickfromsever);
                store.remove(Keys::isclickfromlocation);
            });
            break;
        case Effect::ForgetProcess:
            forgetProcess();
            break;
        case Effect::DismissNotice:
            if (m_ctx.notices)
                m_ctx.notices->dismissCurrent();
            break;
        case Effect::Notice:
            notify(shown(step.notices.value(notice), step.noticeArguments.value(notice)));
            ++notice;
            break;
        case Effect::Report:
            if (m_ctx.status) {
                const auto what = step.outcomes.value(outcome);
                const QString text = shown(step.outcomeTexts.value(outcome++));
                m_ctx.status->report(what, text);
            }
            break;
        case Effect::RingOn:
            setRingRunning(true);
            break;
        case Effect::RingOff:
            setRingRunning(false);
            break;
        }
    }
}

QString Tunnel::shown(const QString& english, const QString& argument) {
    if (!argument.isEmpty())
        return QCoreApplication::translate("Tunnel", english.toUtf8().constData()).arg(argument);
    // The machine words its notices in English; the reason after a colon is the system's.
    const qsizetype colon = english.indexOf(QStringLiteral(": "));
    if (colon < 0)
        return QCoreApplication::translate("Tunnel", english.toUtf8().constData());
    return QCoreApplication::translate("Tunnel", english.left(colon).toUtf8().constData()) +
           english.mid(colon);
}

void Tunnel::launch() {
    // The downloaded configuration is OpenVPN's command line as much as ours: whichever
    // way OpenVPN is started, it starts only with what a VPN client needs.
    using openvpnconfig::Verdict;
    const Verdict verdict =
        m_haveRequest ? openvpnconfig::checkFile(configPathFor(m_request.serviceid)) : Verdict();
    if (!verdict.accepted()) {
        if (m_ctx.connectionLog)
            m_ctx.connectionLog->appendLine(openvpnconfig::logLine(verdict));
        if (verdict.outcome == Verdict::Outcome::Refused)
            feed(Event::ConfigRefused, verdict.directive);
        else
            feed(Event::ConfigUnreadable, QString::number(verdict.line));
        return;
    }
    const QString failure = startLaunch();
    if (!failure.isEmpty())
        feed(Event::StartFailed, failure);
}

QString Tunnel::startLaunch() {
    if (!m_haveRequest)
        return QStringLiteral("no service loaded");
    if (!managementQuoted(m_request.username) || !managementQuoted(m_request.password))
        return QStringLiteral("the VPN user name or password holds a line break");
    QString error;
    const QString dir = PrivateTempDir::ensure(m_ctx.tempDir, &error);
    if (dir.isEmpty())
        return error;
    const QString config =
        dir + QLatin1Char('/') + QString::number(m_request.serviceid) + QStringLiteral(".ovpn");
    if constexpr (currentOsForm() == OsForm::Windows) {
        // Windows' OpenVPN offers its interface on TCP alone, which any account may reach:
        // a password of its own, and the check of the connection's other end, guard it.
        const quint16 port = TunnelProcess::freeLoopbackPort();
        if (port == 0)
            return QStringLiteral("no free port on 127.0.0.1");
        const QByteArray password = newManagementPassword();
        // Anything left of an earlier run is no longer ours to watch.
        forgetProcess();
        addSecrets(password);
        return startThroughService(dir, config, port, password);
    }
    // Linux: the interface on a Unix socket in the private folder, which no other account
    // may enter. No password: OpenVPN is our own child, and whoever could read a password
    // (this account, the administrator) can open the socket anyway. A new name each start,
    // since an OpenVPN that ends removes the socket at its path.
    const QString socket =
        dir + QStringLiteral("/management-%1.sock")
                  .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // A socket's path holds at most 107 bytes (sun_path's 108, with its NUL); OpenVPN cuts
    // a longer one short without a word and would listen elsewhere.
    if (QFile::encodeName(socket).size() > 107)
        return QStringLiteral("the private folder's path is too long for a socket: %1").arg(dir);
    // OpenVPN would start, fail to make its socket and end with a fatal error that does not
    // say why.
    if (!QFileInfo(dir).isWritable())
        return QStringLiteral("the management socket cannot be made in %1: the folder is not "
                              "writable")
            .arg(dir);
    forgetProcess();
    addSecrets({});
    const OpenVpnLaunch launch =
        openVpnLaunch(currentOsForm(), m_ctx.installDir, config, {0, QString(), socket});
    QProcess* process = prepareOpenVpnChild(launch, this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process = process;
    m_socketPath = socket;
    m_stdoutScanner = {};
    m_stdoutPending.clear();
    m_stderrTail.clear();
    connect(process, &QProcess::readyReadStandardOutput, this, &Tunnel::onChildOutput);
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        const QByteArray piece = process->readAllStandardError();
        if (m_ctx.connectionLog && process == m_process)
            m_ctx.connectionLog->append(m_stderrTail, piece);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && process == m_process)
            feed(Event::StartFailed, process->errorString());
    });
    connect(process, &QProcess::started, this, [this, process] {
        if (process != m_process)
            return;
        m_pid = process->processId();
        rememberProcess({});
        openManagement(0, {});
    });
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            onChildEnded();
    });
    process->start(QIODevice::ReadOnly);
    return {};
}

void Tunnel::addSecrets(const QByteArray& managementPassword) {
    if (!m_ctx.connectionLog)
        return;
    m_ctx.connectionLog->addSecret(m_request.password);
    m_ctx.connectionLog->addSecret(QString::fromLatin1(managementPassword));
}

QString Tunnel::startThroughService(const QString& dir, const QString& config, quint16 port,
                                    const QByteArray& password) {
    // A new name each time, made by us alone: an event that exists already is someone
    // else's, who could set it and end our tunnel.
    const QString eventName = TunnelService::ExitEvent::newName();
    auto exitEvent = std::make_unique<TunnelService::ExitEvent>();
    if (!exitEvent->create(eventName))
        return QStringLiteral("the tunnel's exit event cannot be made");
    const OpenVpnLaunch launch =
        openVpnLaunch(OsForm::Windows, m_ctx.installDir, QDir::toNativeSeparators(config),
                      {port, QStringLiteral("stdin"), QString()});
    // The management password is the one line OpenVPN reads from its standard input; the
    // VPN credentials follow over the interface.
    const QByteArray message = TunnelService::startupMessage(
        QDir::toNativeSeparators(dir), serviceLaunchOptions(launch, eventName),
        QString::fromLatin1(password) + QLatin1Char('\n'));
    m_port = port;
    m_exitEvent = std::move(exitEvent);
    m_exitEventName = eventName;
    auto* request = new TunnelServiceRequest(this);
    m_serviceRequest = request;
    connect(request, &TunnelServiceRequest::started, this, [this, request, password](qint64 pid) {
        if (request != m_serviceRequest)
            return;
        m_pid = pid;
        rememberProcess(password);
        // Not our child: its end is looked for.
        m_pollTimer.start();
        openManagement(m_port, password);
    });
    connect(request, &TunnelServiceRequest::failed, this,
            [this, request](TunnelServiceRequest::Failure failure, const QString& detail) {
                if (request != m_serviceRequest)
                    return;
                m_serviceRequest = nullptr;
                request->deleteLater();
                onServiceFailed(int(failure), detail, request->refusedGroup());
            });
    connect(request, &TunnelServiceRequest::serviceMessage, this,
            [this, request](const QString& text) {
                if (request == m_serviceRequest && m_ctx.connectionLog)
                    m_ctx.connectionLog->appendLine(QStringLiteral("Tunnel service: ") + text);
            });
    request->start(message, std::max(1, m_ctx.timings.connectAttemptMs));
    return {};
}

void Tunnel::onServiceFailed(int failure, const QString& detail, const QString& group) {
    using Failure = TunnelServiceRequest::Failure;
    if (m_ctx.connectionLog)
        m_ctx.connectionLog->appendLine(QStringLiteral("Tunnel service: ") + detail);
    if (phase() != Phase::Connecting) {
        // Asked to stop before the service answered: nothing was started.
        if (m_pid == 0)
            feed(Event::ProcessEnded);
        return;
    }
    QString reason;
    switch (Failure(failure)) {
    case Failure::Unavailable:
        reason = tr("the Tolvara tunnel service is not running. Start the service "
                    "\"OpenVPNServiceInteractive$Tolvara\" in Windows' Services, or install "
                    "Tolvara again.");
        break;
    case Failure::Untrusted:
        reason = tr("another program holds the Tolvara tunnel service's name. Restart Windows.");
        break;
    case Failure::Refused:
        reason = tr("the Tolvara tunnel service refused to start it (see the connection log).");
        break;
    case Failure::NotPermitted:
        reason = tr("your Windows account may not start VPN tunnels. Ask an administrator to "
                    "add it to the group \"%1\".")
                     .arg(group.isEmpty() ? TunnelService::usersGroup() : group);
        break;
    case Failure::NoAnswer:
        reason = tr("the Tolvara tunnel service did not answer.");
        break;
    }
    feed(Event::StartFailed, reason);
}

void Tunnel::endByExitEvent() {
    // The service made OpenVPN watch this event: it ends in an orderly way, with its routes
    // taken down, even when its management interface no longer answers. What still runs
    // after half the grace is ended by its id (the service lets the user do that).
    m_exitEvent->set();
    m_terminateTimer.start(std::max(1, m_ctx.timings.stopGraceMs / 2));
    m_pollTimer.start();
}

void Tunnel::openManagement(quint16 port, const QByteArray& password) {
    // A take-over whose password the credential store has yet to give.
    if (m_awaitingSecret && phase() == Phase::Resuming && m_ctx.prefs) {
        awaitResumeSecret();
        return;
    }
    m_awaitingSecret = false;
    if (m_management) {
        m_management->close();
        m_management->deleteLater();
    }
    m_managementReady = false;
    auto* management = new OpenVpnManagement(this);
    m_management = management;
    connect(management, &OpenVpnManagement::ready, this, [this, management] {
        if (management != m_management)
            return;
        m_managementReady = true;
        // What OpenVPN printed so far comes again as the log's history, so the lines read
        // from its output are not kept twice.
        m_stdoutPending.clear();
        feed(Event::Ready);
    });
    connect(management, &OpenVpnManagement::stateReported, this,
            [this, management](const QString& name, const QString& description, bool history) {
                if (management == m_management)
                    onState(name, description, history);
            });
    connect(management, &OpenVpnManagement::logLine, this,
            [this, management](const QString& message, bool history) {
                if (management == m_management)
                    onLogLine(message, history);
            });
    connect(management, &OpenVpnManagement::credentialsRefused, this, [this, management] {
        if (management == m_management)
            feed(Event::CredentialsRefused);
    });
    connect(management, &OpenVpnManagement::fatal, this,
            [this, management](const QString& message) {
                if (management != m_management)
                    return;
                if (m_ctx.connectionLog)
                    m_ctx.connectionLog->appendLine(message);
                // A fatal report may name its cause (the DNS guard); that notice is the
                // clearer one, and the tunnel has failed before the general one applies.
                onSignals(tunnelSignalsIn(message.toUtf8()));
                feed(Event::FatalError);
            });
    connect(
        management, &OpenVpnManagement::closed, this, [this, management](const QString& reason) {
            if (management != m_management)
                return;
            m_managementReady = false;
            if (m_ctx.connectionLog && !reason.isEmpty())
                m_ctx.connectionLog->appendLine(QStringLiteral("Management interface: ") + reason);
            // A child of ours reports its own end; one taken over is looked for.
            if (!m_process && m_pid != 0)
                m_pollTimer.start();
            feed(Event::ManagementLost);
        });
    if (m_haveRequest)
        management->setCredentials(m_request.username, m_request.password);
    // Linux: the Unix socket in the private folder; Windows: the loopback port. Either way
    // the other end must be the OpenVPN we started (or took over): its process id.
    const ManagementAddress where =
        m_socketPath.isEmpty() ? ManagementAddress{port, {}} : ManagementAddress{0, m_socketPath};
    management->open(where, password, m_pid, std::max(1, m_ctx.timings.managementRetryMs),
                     std::max(1, m_ctx.timings.connectAttemptMs));
}

void Tunnel::onState(const QString& name, const QString& description, bool history) {
    Q_UNUSED(history);
    if (name == QLatin1String("CONNECTED"))
        feed(description == QLatin1String("SUCCESS") ? Event::StateConnected
                                                     : Event::StateConnectedWithErrors);
    else if (name == QLatin1String("RECONNECTING"))
        feed(Event::StateReconnecting);
    else if (name == QLatin1String("EXITING"))
        feed(Event::StateExiting);
    else
        feed(Event::OtherState);
}

void Tunnel::onLogLine(const QString& message, bool history) {
    if (m_ctx.connectionLog)
        m_ctx.connectionLog->appendLine(message);
    // What OpenVPN said before we were listening has been acted on already, or was said
    // to a client that is gone.
    if (!history)
        onSignals(tunnelSignalsIn(message.toUtf8()));
}

void Tunnel::onSignals(const QList<TunnelSignal>& found) {
    for (const TunnelSignal s : found)
        feed(eventFor(s));
}

void Tunnel::onChildOutput() {
    QProcess* process = m_process;
    if (!process)
        return;
    const QByteArray piece = process->readAllStandardOutput();
    // Once the management interface answers, its log carries every line.
    if (m_managementReady)
        return;
    // Where OpenVPN's output can be read, it says when its interface listens: no need to
    // wait for the next try.
    if (m_management && (piece.contains("MANAGEMENT: TCP Socket listening") ||
                         piece.contains("MANAGEMENT: unix domain socket listening")))
        m_management->listening();
    m_stdoutPending += piece;
    onSignals(m_stdoutScanner.feed(piece));
}

void Tunnel::onChildEnded() {
    QProcess* process = m_process;
    // OpenVPN's last reports may still wait on the management connection.
    if (m_management)
        m_management->readPending();
    if (process != m_process)
        return;
    const QByteArray rest = process->readAllStandardOutput();
    if (!m_managementReady) {
        // It never reached (or lost) its management interface: what it printed is all we
        // know of why it ended.
        if (m_ctx.connectionLog) {
            QByteArray none;
            m_ctx.connectionLog->finish(none, m_stdoutPending + rest);
        }
        m_stdoutPending.clear();
        onSignals(m_stdoutScanner.feed(rest) + m_stdoutScanner.finish());
    }
    if (m_ctx.connectionLog)
        m_ctx.connectionLog->finish(m_stderrTail, process->readAllStandardError());
    if (process == m_process)
        feed(Event::ProcessEnded);
}

void Tunnel::onPoll() {
    if (m_process || m_pid == 0) {
        m_pollTimer.stop();
        return;
    }
    if (!TunnelProcess::isRunning(m_pid)) {
        m_pollTimer.stop();
        feed(Event::ProcessEnded);
    }
}

void Tunnel::stopProcess(bool force) {
    if (!force && m_managementReady && m_management) {
        // OpenVPN's own orderly end: it takes its routes and addresses down first.
        m_management->sendSignal("SIGTERM");
        return;
    }
    if (m_process && m_process->state() != QProcess::NotRunning) {
        if (force)
            m_process->kill();
        else
            m_process->terminate();
        return;
    }
    // Started by the service and not yet known: the event ends it as soon as it runs.
    if (m_serviceRequest && m_pid == 0 && m_exitEvent) {
        m_exitEvent->set();
        return;
    }
    if (m_exitEvent && m_exitEvent->valid() && !m_exitEvent->isSet() && m_pid != 0)
        return endByExitEvent();
    // Taken over from an earlier run: ended by its id, once it is shown to be still ours.
    endIfOurs(force);
    m_pollTimer.start();
}

TunnelProcess::Identity Tunnel::ourIdentity() const {
    TunnelProcess::Identity identity;
    identity.pid = m_pid;
    identity.port = m_port;
    identity.socketPath = m_socketPath;
    identity.startTime = m_startTime;
    // Windows: the program the service runs (its exe_path, which the installer points at
    // ours). Linux: whichever openvpn the launch found.
    if constexpr (currentOsForm() == OsForm::Windows)
        identity.program =
            QDir::toNativeSeparators(m_ctx.installDir + QStringLiteral("/data/bin/openvpn.exe"));
    return identity;
}

bool Tunnel::endIfOurs(bool force) {
    // The id may have passed to another program since it was last looked at (the tunnel
    // ended, the machine restarted): it is asked again now, as it is acted on.
    return m_pid != 0 && TunnelProcess::endIfOurs(ourIdentity(), force);
}

void Tunnel::rememberProcess(const QByteArray& password) {
    // Read at once, while the id surely is the one just started.
    m_startTime = TunnelProcess::startTime(m_pid);
    const qint64 pid = m_pid;
    const qint64 port = m_port;
    const qint64 startTime = m_startTime;
    const QString exitEvent = m_exitEventName;
    const QString socket = m_socketPath;
    const QString secret = QString::fromLatin1(password);
    withStore([pid, port, socket, startTime, exitEvent, secret](PreferenceStore& store) {
        store.set(Keys::tunnelprocessid, pid);
        if (port != 0)
            store.set(Keys::tunnelport, port);
        else
            store.remove(Keys::tunnelport);
        if (socket.isEmpty())
            store.remove(Keys::tunnelsocket);
        else
            store.set(Keys::tunnelsocket, socket);
        store.set(Keys::tunnelstarttime, startTime);
        if (exitEvent.isEmpty())
            store.remove(Keys::tunnelexitevent);
        else
            store.set(Keys::tunnelexitevent, exitEvent);
        // Linux has none: its interface is a socket only this account can open. Whether
        // there is one is no secret: a take-over knows to wait for the credential store.
        if (secret.isEmpty()) {
            store.remove(Keys::tunnelpassword);
            store.remove(Keys::tunnelsecret);
        } else {
            store.set(Keys::tunnelpassword, 1);
            store.set(Keys::tunnelsecret, secret);
        }
        store.flush();
    });
}

void Tunnel::forgetProcess() {
    m_pollTimer.stop();
    m_terminateTimer.stop();
    if (m_serviceRequest) {
        m_serviceRequest->deleteLater();
        m_serviceRequest = nullptr;
    }
    m_exitEvent.reset();
    m_exitEventName.clear();
    m_startTime = 0;
    if (m_management) {
        m_management->close();
        m_management->deleteLater();
        m_management = nullptr;
    }
    m_managementReady = false;
    if (m_process) {
        QProcess* process = m_process;
        m_process = nullptr;
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
        else
            releaseOpenVpnChild(process);
    }
    const bool had = m_pid != 0 || m_port != 0 || !m_socketPath.isEmpty();
    m_pid = 0;
    m_port = 0;
    m_socketPath.clear();
    if (!had && m_ctx.prefs && m_ctx.prefs->isOpen() &&
        !m_ctx.prefs->contains(Keys::tunnelprocessid))
        return;
    withStore([](PreferenceStore& store) {
        store.remove(Keys::tunnelprocessid);
        store.remove(Keys::tunnelport);
        store.remove(Keys::tunnelsocket);
        store.remove(Keys::tunnelpassword);
        store.remove(Keys::tunnelstarttime);
        store.remove(Keys::tunnelexitevent);
        store.remove(Keys::tunnelsecret);
    });
}

void Tunnel::resume() {
    if (phase() != Phase::Disconnected || !m_ctx.prefs)
        return;
    PreferenceStore& store = *m_ctx.prefs;
    const qint64 pid = store.value(Keys::tunnelprocessid);
    const qint64 port = store.value(Keys::tunnelport);
    const QString secret = store.value(Keys::tunnelsecret);
    const bool wasConnected = store.value(Keys::isconnected) == 1;
    m_pid = pid > 0 ? pid : 0;
    m_port = port > 0 && port < 65536 ? quint16(port) : 0;
    // Linux: the interface's Unix socket in the private folder.
    m_socketPath = store.value(Keys::tunnelsocket);
    m_startTime = store.value(Keys::tunnelstarttime);
    const bool ours = m_pid != 0 && (m_port != 0 || !m_socketPath.isEmpty()) &&
                      TunnelProcess::isOurOpenVpn(ourIdentity());
    if (!ours) {
        // Anything under the stored id now (another program's OpenVPN after a restart) is
        // left alone.
        m_pid = 0;
        m_port = 0;
        m_socketPath.clear();
        m_startTime = 0;
        feed(Event::ResumeNotFound);
        return;
    }
    // The loopback interface (Windows) wants its password, which the credential store
    // keeps; our Unix socket wants none, so there the store's answer does not matter. A
    // store that did not answer (locked, slow at logon) is not one that kept nothing: it is
    // asked again while the take-over lasts. Only a store that answered without the
    // password leaves no way in, and the tunnel is then ended in order and the user told.
    const bool needsSecret = m_port != 0 || store.value(Keys::tunnelpassword) == 1;
    m_resumeSecret = secret.toLatin1();
    m_awaitingSecret = needsSecret && secret.isEmpty() && !store.secretsAvailable();
    const bool noWayIn = needsSecret && secret.isEmpty() && store.secretsAvailable();
    // Windows: the event OpenVPN watches, made by us with the tunnel, so that it can still
    // be ended in order.
    m_exitEventName = store.value(Keys::tunnelexitevent);
    auto exitEvent = std::make_unique<TunnelService::ExitEvent>();
    if (exitEvent->open(m_exitEventName))
        m_exitEvent = std::move(exitEvent);
    m_request = {};
    m_request.serviceid = store.value(Keys::serviceid).toLongLong();
    m_haveRequest = false;
    if (wasConnected)
        m_connectedTime = store.value(Keys::duration);
    m_machine.setWasConnected(wasConnected);
    m_pollTimer.start();
    feed(noWayIn ? Event::ResumeUnreachable : Event::ResumeFound);
}

void Tunnel::awaitResumeSecret() {
    m_ctx.prefs->readSecretAgain(Keys::tunnelsecret, this, [this](bool answered) {
        // The take-over ended meanwhile (its time ran out, the user disconnected).
        if (!m_awaitingSecret || phase() != Phase::Resuming) {
            m_awaitingSecret = false;
            return;
        }
        const QString secret = m_ctx.prefs->value(Keys::tunnelsecret);
        if (!secret.isEmpty()) {
            m_awaitingSecret = false;
            openManagement(m_port, secret.toLatin1());
        } else if (answered) {
            m_awaitingSecret = false;
            feed(Event::ResumeUnreachable);
        } else {
            // Each read waits up to the store's own time-out; one that fails at once is
            // not asked again at once. The take-over's attempt bounds the whole wait.
            QTimer::singleShot(std::max(1, m_ctx.timings.keychainReadMs), this, [this] {
                if (m_awaitingSecret && phase() == Phase::Resuming)
                    awaitResumeSecret();
            });
        }
    });
}

void Tunnel::saveForNextStart() {
    const qint64 time = m_connectedTime < 0 ? 0 : m_connectedTime + 1;
    m_connectedTime = time;
    withStore([time](PreferenceStore& store) {
        store.set(Keys::duration, time);
        store.flush();
    });
}

void Tunnel::tick() {
    if (m_connectedTime == stoppedMark) {
        m_tickTimer.stop();
        return;
    }
    ++m_connectedTime;
    const qint64 value = m_connectedTime;
    withStore([value](PreferenceStore& store) { store.set(Keys::duration, value); });
    Q_EMIT changed();
}

void Tunnel::notify(const QString& text, int ms) {
    if (m_ctx.notices)
        m_ctx.notices->show(text, ms < 0 ? m_ctx.timings.noticeMs : ms);
}

void Tunnel::setRingRunning(bool running) {
    if (m_ringRunning == running)
        return;
    m_ringRunning = running;
    Q_EMIT ringRunningChanged(running);
}

void Tunnel::withStore(std::function<void(PreferenceStore&)> fn) {
    if (!m_ctx.prefs)
        return;
    if (m_ctx.prefs->isOpen())
        fn(*m_ctx.prefs);
    else
        m_ctx.prefs->whenOpen(this, std::move(fn));
}
