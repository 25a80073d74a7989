#include "tunneloutput.h"

QString formatConnectedTime(qint64 seconds) {
    const qint64 s = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

const QList<TunnelSignalRow>& tunnelSignalTable() {
    static const QList<TunnelSignalRow> table = {
        {TunnelSignal::CommandFailed, "ERROR: command failed:"},
        {TunnelSignal::OffloadInUse,
         "Attempting to send data packet while data channel offload is in use"},
        {TunnelSignal::NoOffloadSlot,
         "All ovpn-dco adapters on this system are currently in use or disabled"},
        // Before the fatal error it ends with: a Windows whose filtering engine is off (and
        // Wine, which has none) cannot block DNS outside the tunnel, and OpenVPN gives up.
        {TunnelSignal::DnsGuardFailed, "Blocking DNS failed"},
        {TunnelSignal::FatalError, "Exiting due to fatal error"},
        {TunnelSignal::AuthFailed, "AUTH: Received control message: AUTH_FAILED"},
    };
    return table;
}

QList<TunnelSignal> tunnelSignalsIn(const QByteArray& line) {
    return TunnelOutputScanner().feed(line + '\n');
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
