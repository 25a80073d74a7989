#include "tunnelcontroller.h"

#include "core/corecontext.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/connectionlog.h"
#include "platform/openvpnlauncher.h"
#include "platform/privatetempdir.h"
#include "platform/tunnelstop.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

namespace {
// Translated when shown, not when the table is made: a translation may be loaded later.
const char* const failedNotice =
    QT_TRANSLATE_NOOP("TunnelController", "Failed to connect to VPN. Retry again.");
const char* const maxNotice =
    QT_TRANSLATE_NOOP("TunnelController", "Maximum connection reached. Wait.. or contact support.");
} // namespace

QString TunnelSignalRow::shownNotice() const {
    return notice ? TunnelController::tr(notice) : QString();
}

QString formatConnectedTime(qint64 seconds) {
    const qint64 s = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

const QList<TunnelSignalRow>& tunnelSignalTable() {
    static const QList<TunnelSignalRow> table = {
        // A restart of a live connection, as the real program prints it when its server
        // stops answering or resets the connection. Before Completed: a read that holds
        // both ends with the connection back.
        {TunnelSignal::Restarting, "Connection reset, restarting", nullptr},
        {TunnelSignal::Restarting, "SIGUSR1[soft,", nullptr},
        {TunnelSignal::Restarting, "Restart pause", nullptr},
        {TunnelSignal::Completed, "Initialization Sequence Completed",
         QT_TRANSLATE_NOOP("TunnelController", "Connected to VPN.")},
        {TunnelSignal::CommandFailed, "ERROR: command failed:", failedNotice},
        {TunnelSignal::OffloadInUse,
         "Attempting to send data packet while data channel offload is in use", maxNotice},
        {TunnelSignal::NoOffloadSlot,
         "All ovpn-dco adapters on this system are currently in use or disabled", maxNotice},
        {TunnelSignal::FatalError, "Exiting due to fatal error",
         QT_TRANSLATE_NOOP("TunnelController", "Exiting due to fatal error. Retry again.")},
        // A refused password makes OpenVPN exit with status 0 and none of the lines above.
        {TunnelSignal::AuthFailed, "AUTH: Received control message: AUTH_FAILED", failedNotice},
    };
    return table;
}

QList<TunnelSignal> TunnelOutputScanner::feed(const QByteArray& piece) {
    m_tail += piece;
    const qsizetype end = m_tail.lastIndexOf('\n');
    if (end < 0)
        return {};
    const QByteArray lines = m_tail.left(end + 1);
    m_tail.remove(0, end + 1);
    return scan(lines);
}

QList<TunnelSignal> TunnelOutputScanner::finish() {
    const QByteArray rest = m_tail;
    m_tail.clear();
    return scan(rest);
}

QList<TunnelSignal> TunnelOutputScanner::scan(const QByteArray& lines) {
    QList<TunnelSignal> found;
    if (lines.isEmpty())
        return found;
    for (const TunnelSignalRow& row : tunnelSignalTable()) {
        if (lines.contains(row.text) && !found.contains(row.signal))
            found.append(row.signal);
    }
    return found;
}

TunnelController::TunnelController(CoreContext& context, QObject* parent)
    : QObject(parent), m_ctx(context) {
    m_tickTimer.setInterval(m_ctx.timings.tickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &TunnelController::tick);
    m_attemptTimer.setSingleShot(true);
    connect(&m_attemptTimer, &QTimer::timeout, this, &TunnelController::onAttemptExpired);
    if (m_ctx.tunnelStop)
        connect(m_ctx.tunnelStop, &TunnelStop::stopIssued, this, &TunnelController::onStopIssued);
}

TunnelController::~TunnelController() {
    if (m_process && m_process->state() != QProcess::NotRunning)
        releaseOpenVpnChild(m_process);
}

TunnelController::State TunnelController::state() const {
    if (m_connecting)
        return State::Connecting;
    if (m_reconnecting)
        return State::Reconnecting;
    return m_connected ? State::Connected : State::Disconnected;
}

qint64 TunnelController::processId() const {
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

bool TunnelController::tunnelLive() const {
    return m_connected || (m_connecting && processId() != 0 && !m_childStopping);
}

void TunnelController::setConnecting(bool on) {
    if (m_connecting == on)
        return;
    m_connecting = on;
    if (!on)
        setRingRunning(false);
    Q_EMIT changed();
}

void TunnelController::setConnected(bool on) {
    if (m_connected == on)
        return;
    m_connected = on;
    if (!on)
        m_reconnecting = false;
    Q_EMIT changed();
}

void TunnelController::setConnectedTime(qint64 seconds) {
    m_connectedTime = seconds;
    Q_EMIT changed();
}

QString TunnelController::configPathFor(qint64 serviceid, QString* error) const {
    const QString dir = PrivateTempDir::ensure(m_ctx.tempDir, error);
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + QString::number(serviceid) + QStringLiteral(".ovpn");
}

void TunnelController::startConnection(const Request& request) {
    m_connecting = true;
    setRingRunning(true);
    Q_EMIT changed();

    QString error;
    const QString dir = PrivateTempDir::ensure(m_ctx.tempDir, &error);
    if (dir.isEmpty()) {
        failToStart(error);
        return;
    }
    if (m_ctx.connectionLog)
        m_ctx.connectionLog->addSecret(request.password);
    m_credentialsPath = QDir::toNativeSeparators(dir + QStringLiteral("/auth.txt"));
    const QByteArray credentials =
        (request.username + QLatin1Char('\n') + request.password).toUtf8();
    if (!writePrivateFile(m_credentialsPath, credentials, &error)) {
        failToStart(error);
        return;
    }
    m_configPath =
        dir + QLatin1Char('/') + QString::number(request.serviceid) + QStringLiteral(".ovpn");

    // An earlier attempt's child that still runs is no longer ours to watch.
    if (m_process)
        releaseOpenVpnChild(m_process);
    const OpenVpnLaunch launch =
        openVpnLaunch(currentOsForm(), m_ctx.installDir, m_configPath, m_credentialsPath);
    QProcess* process = prepareOpenVpnChild(launch, this);
    m_process = process;
    m_childStopping = false;
    m_reconnecting = false;
    m_scanner = {};
    m_logTail.clear();
    m_errorTail.clear();
    connect(process, &QProcess::readyReadStandardOutput, this, &TunnelController::onOutput);
    // What OpenVPN says on its error channel is for the connection log only.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        const QByteArray piece = process->readAllStandardError();
        if (m_ctx.connectionLog && !m_takenDown && process == m_process)
            m_ctx.connectionLog->append(m_errorTail, piece);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && process == m_process)
            failToStart(process->errorString());
    });
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            onChildEnded();
    });
    process->start(QIODevice::ReadOnly);
    // An attempt ends: a server that never answers must not leave it connecting for ever.
    m_attemptTimer.start(std::max(1, m_ctx.timings.connectAttemptMs));
}

void TunnelController::failToStart(const QString& reason) {
    m_attemptTimer.stop();
    if (m_process) {
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_connecting = false;
    setRingRunning(false);
    notify(tr("Failed to start OpenVPN process: ") + reason);
    // Outcomes may be shown outside the window (a notification, a locked screen): the
    // headline without the system's reason, which can name the user's folders.
    report(ConnectionStatus::Outcome::Failed, tr("Failed to start OpenVPN process"));
    Q_EMIT changed();
}

void TunnelController::onAttemptExpired() {
    if (!m_connecting || m_connected || m_takenDown)
        return;
    // As on a tap: every OpenVPN ends, and the screen shows Disconnected.
    const QString text = tr(failedNotice);
    notify(text);
    stopConnection();
    report(ConnectionStatus::Outcome::Failed, text);
}

void TunnelController::startReconnecting() {
    m_reconnecting = true;
    // The counter waits where it is; Completed lets it go on.
    m_tickTimer.stop();
    notify(tr("Reconnecting..."));
    report(ConnectionStatus::Outcome::Reconnecting);
    Q_EMIT changed();
}

void TunnelController::report(ConnectionStatus::Outcome outcome, const QString& text) {
    if (m_ctx.status && !m_retired && !m_takenDown)
        m_ctx.status->report(outcome, text);
}

void TunnelController::onOutput() {
    if (!m_process)
        return;
    const QByteArray piece = m_process->readAllStandardOutput();
    if (m_ctx.connectionLog && !m_takenDown)
        m_ctx.connectionLog->append(m_logTail, piece);
    if (m_childStopping || m_takenDown)
        return;
    react(m_scanner.feed(piece));
}

void TunnelController::react(const QList<TunnelSignal>& found) {
    for (const TunnelSignal s : found) {
        const auto row = std::find_if(tunnelSignalTable().begin(), tunnelSignalTable().end(),
                                      [s](const TunnelSignalRow& r) { return r.signal == s; });
        if (s == TunnelSignal::Completed) {
            succeed();
        } else if (s == TunnelSignal::Restarting) {
            // Restarts while an attempt is still under way are the attempt's own retries;
            // its time limit deals with them.
            if (m_connected && !m_reconnecting)
                startReconnecting();
        } else {
            // One failure ends the attempt; a second line of the same read adds nothing.
            fail(*row);
            return;
        }
    }
}

void TunnelController::succeed() {
    m_attemptTimer.stop();
    if (m_reconnecting) {
        // Back: the counter goes on from where it waited, the success was recorded.
        m_reconnecting = false;
        startTimer();
        notify(tr("Connected to VPN."));
        report(ConnectionStatus::Outcome::Back);
        Q_EMIT changed();
        return;
    }
    m_connected = true;
    m_connecting = false;
    setRingRunning(false);
    startTimer();
    if (m_ctx.notices)
        m_ctx.notices->dismissCurrent();
    notify(tr("Connected to VPN."));
    report(ConnectionStatus::Outcome::Connected);
    Q_EMIT changed();
    // The success record, before the first tick of the new counter.
    withStore([this](PreferenceStore& store) {
        const std::optional<qint64> serverid = store.get(Keys::serverid);
        Q_EMIT successRecorded(serverid.value_or(-1));
        if (serverid)
            store.set(Keys::previousserverid, *serverid);
        if (m_connectedTime == stoppedMark)
            setConnectedTime(0);
        store.set(Keys::isconnected, 1);
    });
}

void TunnelController::fail(const TunnelSignalRow& row) {
    notify(row.shownNotice());
    report(ConnectionStatus::Outcome::Failed, row.shownNotice());
    // A dead tunnel is never shown as up: a failure after success stops the counter too.
    endTunnel();
}

void TunnelController::endTunnel() {
    const bool wasConnected = m_connected;
    if (wasConnected)
        stopTimer();
    stopConnection();
    if (wasConnected)
        setConnected(false);
}

void TunnelController::onChildEnded() {
    QProcess* process = m_process;
    if (!m_childStopping && !m_takenDown) {
        const QByteArray rest = process->readAllStandardOutput();
        if (m_ctx.connectionLog) {
            m_ctx.connectionLog->finish(m_logTail, rest);
            m_ctx.connectionLog->finish(m_errorTail, process->readAllStandardError());
        }
        react(m_scanner.feed(rest) + m_scanner.finish());
    }
    if (m_process != process)
        return;
    m_process = nullptr;
    process->deleteLater();
    if (m_childStopping || m_takenDown || (!m_connecting && !m_connected))
        return;
    // OpenVPN ended by itself (a missing file, a lost server, a crash).
    m_attemptTimer.stop();
    if (m_connected)
        stopTimer();
    m_connected = false;
    m_reconnecting = false;
    m_connecting = false;
    setRingRunning(false);
    withStore([](PreferenceStore& store) { store.remove(Keys::isconnected); });
    notify(tr(failedNotice));
    report(ConnectionStatus::Outcome::Failed, tr(failedNotice));
    Q_EMIT changed();
}

void TunnelController::stopConnection() {
    m_attemptTimer.stop();
    killOpenVpnProcesses();
    m_connecting = false;
    m_reconnecting = false;
    setRingRunning(false);
    withStore([](PreferenceStore& store) { store.remove(Keys::isconnected); });
    if (m_process) {
        m_childStopping = true;
        m_process->terminate();
    }
    Q_EMIT changed();
}

bool TunnelController::killOpenVpnProcesses() {
    if (!m_ctx.tunnelStop)
        return false;
    m_ownStop = true;
    const bool started = m_ctx.tunnelStop->killOpenVpnProcesses();
    m_ownStop = false;
    // A stop that could not start ends nothing; as with a stop that finds nothing, the
    // caller goes on.
    return started;
}

void TunnelController::onStopIssued() {
    if (m_process)
        m_childStopping = true;
    if (m_ownStop || m_takenDown)
        return;
    // Every tunnel of the machine is ending from elsewhere (sign-out, a server screen's
    // disconnect, a newer connection screen): stop counting, and leave the stored keys to
    // whoever ended it.
    if (!m_connected && !m_connecting && !m_tickTimer.isActive())
        return;
    m_tickTimer.stop();
    m_attemptTimer.stop();
    m_connectedTime = stoppedMark;
    m_connected = false;
    m_reconnecting = false;
    m_connecting = false;
    setRingRunning(false);
    Q_EMIT changed();
}

void TunnelController::endByUser() {
    endTunnel();
    report(ConnectionStatus::Outcome::Disconnected);
}

void TunnelController::startTimer() {
    m_tickTimer.stop();
    if (m_retired || m_takenDown)
        return;
    m_tickTimer.start(m_ctx.timings.tickMs);
}

void TunnelController::stopTimer() {
    m_connectedTime = stoppedMark;
    m_tickTimer.stop();
    withStore([](PreferenceStore& store) { store.remove(Keys::duration); });
    Q_EMIT changed();
}

void TunnelController::tick() {
    if (m_takenDown || m_retired || m_connectedTime == stoppedMark) {
        m_tickTimer.stop();
        return;
    }
    ++m_connectedTime;
    const qint64 value = m_connectedTime;
    withStore([value](PreferenceStore& store) { store.set(Keys::duration, value); });
    Q_EMIT changed();
}

void TunnelController::retire() {
    m_retired = true;
    m_tickTimer.stop();
}

void TunnelController::takeDown() {
    m_takenDown = true;
    m_tickTimer.stop();
    m_attemptTimer.stop();
}

void TunnelController::notify(const QString& text, int ms) {
    if (m_ctx.notices)
        m_ctx.notices->show(text, ms < 0 ? m_ctx.timings.noticeMs : ms);
}

void TunnelController::setRingRunning(bool running) {
    if (m_ringRunning == running)
        return;
    m_ringRunning = running;
    Q_EMIT ringRunningChanged(running);
}

void TunnelController::withStore(std::function<void(PreferenceStore&)> fn) {
    if (!m_ctx.prefs)
        return;
    if (m_ctx.prefs->isOpen())
        fn(*m_ctx.prefs);
    else
        m_ctx.prefs->whenOpen(this, std::move(fn));
}
