#include "pingparser.h"

#include <QRegularExpression>

namespace {

PingEvent errorEvent(PingErrorKind kind, const QString& text) {
    PingEvent e;
    e.error = kind;
    e.errorText = text;
    return e;
}

PingEvent timedOutEvent(const QString& text) {
    PingEvent e = errorEvent(PingErrorKind::TimedOut, text);
    e.reply = PingReply{};
    return e;
}

PingEvent summaryEvent(int sent, int received) {
    PingEvent e;
    e.summary = PingSummary{sent, received, {}};
    return e;
}

std::optional<PingEvent> parseWindows(const QString& line) {
    static const QRegularExpression reply(
        QStringLiteral("^Reply from ([^:\\s]+): bytes=\\d+ time([=<])(\\d+)ms TTL=(\\d+)"));
    static const QRegularExpression replyOther(QStringLiteral("^Reply from [^:\\s]+: (?!bytes=)"));
    static const QRegularExpression summary(
        QStringLiteral("^Packets: Sent = (\\d+), Received = (\\d+)"));

    if (const auto m = reply.match(line); m.hasMatch()) {
        PingReply r;
        r.address = m.captured(1);
        r.ttl = m.captured(4).toInt();
        // "time<1ms" and "time=0ms" are both below one millisecond.
        r.timeMs = m.captured(2) == u'<' ? 1 : std::max<qint64>(m.captured(3).toLongLong(), 1);
        PingEvent e;
        e.reply = r;
        return e;
    }
    if (line == QLatin1String("Request timed out."))
        return timedOutEvent(line);
    if (line.startsWith(QLatin1String("Ping request could not find host ")))
        return errorEvent(PingErrorKind::UnknownHost, line);
    // A router answering for the target ("Reply from 10.0.0.1: Destination host
    // unreachable.") is no echo of the target: an error without a reply part.
    if (replyOther.match(line).hasMatch() || line.endsWith(QLatin1String(" unreachable.")) ||
        line.endsWith(QLatin1String("General failure.")))
        return errorEvent(PingErrorKind::Other, line);
    if (const auto m = summary.match(line); m.hasMatch())
        return summaryEvent(m.captured(1).toInt(), m.captured(2).toInt());
    return std::nullopt;
}

std::optional<PingEvent> parseLinux(const QString& line) {
    // "64 bytes from 127.0.0.1: ..." or, with a resolved name, "from name (1.2.3.4): ...".
    static const QRegularExpression reply(
        QStringLiteral("^\\d+ bytes from (?:\\S+ \\()?([^\\s():]+)\\)?: icmp_seq=\\d+ "
                       "ttl=(\\d+) time=(\\d{1,9})(?:\\.\\d+)? ms(?: |$)"));
    static const QRegularExpression timedOut(QStringLiteral("^no answer yet for icmp_seq=\\d+"));
    static const QRegularExpression fromOther(QStringLiteral("^From \\S+ icmp_seq=\\d+ \\S"));
    static const QRegularExpression unknownHost(QStringLiteral(
        "^ping: .+: (?:Name or service not known|Temporary failure in name resolution)$"));
    static const QRegularExpression summary(
        QStringLiteral("^(\\d+) packets transmitted, (\\d+) received"));

    if (const auto m = reply.match(line); m.hasMatch()) {
        PingReply r;
        r.address = m.captured(1);
        r.ttl = m.captured(2).toInt();
        // Truncated to whole milliseconds; an echo below one millisecond still answered,
        // so it counts as one rather than as "no time".
        r.timeMs = std::max<qint64>(m.captured(3).toLongLong(), 1);
        PingEvent e;
        e.reply = r;
        return e;
    }
    if (timedOut.match(line).hasMatch())
        return timedOutEvent(line);
    if (fromOther.match(line).hasMatch())
        return errorEvent(PingErrorKind::Other, line);
    if (unknownHost.match(line).hasMatch())
        return errorEvent(PingErrorKind::UnknownHost, line);
    if (const auto m = summary.match(line); m.hasMatch())
        return summaryEvent(m.captured(1).toInt(), m.captured(2).toInt());
    return std::nullopt;
}

} // namespace

std::optional<PingEvent> parsePingLine(OsForm form, const QString& line) {
    // Windows indents its statistics and ends lines with CR; neither carries meaning.
    const QString trimmed = line.trimmed();
    return form == OsForm::Windows ? parseWindows(trimmed) : parseLinux(trimmed);
}
