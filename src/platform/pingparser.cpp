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

PingEvent replyEvent(const QString& address, int ttl, qint64 timeMs) {
    PingEvent e;
    e.reply = PingReply{address, ttl, timeMs};
    return e;
}

// What every translation of the tool's lines keeps: the IPv4 address a line is about,
// "TTL=N" on an echo, and the time as "=N" or "<N" before the unit ("Zeit=12ms",
// "temps=12 ms", "時間 <1ms", "tiempo<1m", "время=37мс").
const QRegularExpression& ipv4Address() {
    static const QRegularExpression re(
        QStringLiteral("(?<![\\d.])((?:\\d{1,3}\\.){3}\\d{1,3})(?!\\.?\\d)"));
    return re;
}

// Spaces may be no-break ones, as French puts before its colons.
const QRegularExpression& ttlValue() {
    static const QRegularExpression re(
        QStringLiteral("\\bTTL[\\s\\x{A0}\\x{202F}]*=[\\s\\x{A0}\\x{202F}]*(\\d{1,3})(?!\\d)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Spanish shortens the unit to "m"; it must end there, or "=32 m..." would be a time.
const QRegularExpression& timeValue() {
    static const QRegularExpression re(
        QStringLiteral("([=<])[\\s\\x{A0}\\x{202F}]*(\\d{1,9})[\\s\\x{A0}\\x{202F}]*"
                       "(?:ms|m|\\x{043C}\\x{0441})(?=[\\s\\x{A0}\\x{202F}]|$)"));
    return re;
}

// The tool's lines in the system's language, read by what the translations keep, and
// "= N" counts on the packet statistics line. Timeouts and unknown hosts say nothing of
// the kind, so on their own they give no event.
std::optional<PingEvent> parseAnyLanguage(const QString& line) {
    // An address the line is about, then a colon with something after it: the answer of
    // that address ("Antwort von 1.2.3.4: ...", "1.2.3.4 からの応答: ..."). The header
    // ("... 1.2.3.4 mit 32 Bytes Daten:") and the statistics title ("Ping-Statistik für
    // 1.2.3.4:") end at their colon.
    static const QRegularExpression answer(
        ipv4Address().pattern() + QStringLiteral("[^:\\x{FF1A}]*[:\\x{FF1A}]\\s*(\\S.*)$"));
    const QRegularExpression& ttl = ttlValue();
    const QRegularExpression& time = timeValue();
    // "= N" counts; one followed by a unit is a time ("Minimum = 0ms, Maximum = 0ms, ...",
    // "Минимальное = 0мсек, Максимальное = 0 мсек, ...").
    static const QRegularExpression count(
        QStringLiteral("=[\\s\\x{A0}\\x{202F}]*(\\d{1,9})(?!\\d)([\\s\\x{A0}\\x{202F}]*\\p{L})?"));

    if (const auto a = answer.match(line); a.hasMatch()) {
        const QString rest = a.captured(2);
        const auto t = ttl.match(rest);
        if (!t.hasMatch()) // a router's word about the target, in any language
            return errorEvent(PingErrorKind::Other, line);
        const auto m = time.match(rest);
        if (!m.hasMatch())
            return std::nullopt;
        // As in the English form: "<N" and "=0" are both below one millisecond.
        const qint64 ms =
            m.captured(1) == u'<' ? 1 : std::max<qint64>(m.captured(2).toLongLong(), 1);
        return replyEvent(a.captured(1), t.captured(1).toInt(), ms);
    }

    if (line.count(u'=') != 3)
        return std::nullopt;
    QList<int> counts;
    for (auto it = count.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        if (m.hasCaptured(2))
            return std::nullopt;
        counts << m.captured(1).toInt();
    }
    // Sent, received, lost, in that order in every language.
    if (counts.size() != 3)
        return std::nullopt;
    return summaryEvent(counts[0], counts[1]);
}

std::optional<PingEvent> parseWindows(const QString& line) {
    static const QRegularExpression reply(
        QStringLiteral("^Reply from ([^:\\s]+): bytes=\\d+ time([=<])(\\d+)ms TTL=(\\d+)"));
    static const QRegularExpression replyOther(QStringLiteral("^Reply from [^:\\s]+: (?!bytes=)"));
    static const QRegularExpression summary(
        QStringLiteral("^Packets: Sent = (\\d+), Received = (\\d+)"));

    // The English forms first, read exactly; anything else may be another language.
    if (const auto m = reply.match(line); m.hasMatch()) {
        // "time<1ms" and "time=0ms" are both below one millisecond.
        return replyEvent(m.captured(1), m.captured(4).toInt(),
                          m.captured(2) == u'<' ? 1
                                                : std::max<qint64>(m.captured(3).toLongLong(), 1));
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
    return parseAnyLanguage(line);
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

// The line before the echoes ("Pinging 1.2.3.4 with 32 bytes of data:", "192.168.10.5 に
// ping を送信しています 32 バイトのデータ:") and the one before the statistics ("Ping
// statistics for 1.2.3.4:") have the same shape in every language: the address, and a
// colon at the end.
bool isTitle(const QString& trimmed) {
    return (trimmed.endsWith(u':') || trimmed.endsWith(QChar(0xFF1A))) &&
           ipv4Address().match(trimmed).hasMatch();
}

// A line with any part of an echo is no timeout, even where it is not read as an echo.
bool hasEchoPart(const QString& trimmed) {
    static const QRegularExpression ttl(QStringLiteral("\\bTTL[\\s\\x{A0}\\x{202F}]*="),
                                        QRegularExpression::CaseInsensitiveOption);
    return ipv4Address().match(trimmed).hasMatch() || ttl.match(trimmed).hasMatch() ||
           timeValue().match(trimmed).hasMatch();
}

// A failure to send ("PING: transmit failed. General failure.", "PING: Fehler bei der
// Übertragung. Allgemeiner Fehler.") starts with the tool's name in every language.
bool isTransmitFailure(const QString& trimmed) {
    static const QRegularExpression failure(
        QStringLiteral("^PING[\\s\\x{A0}\\x{202F}]*[:\\x{FF1A}]"));
    return failure.match(trimmed).hasMatch();
}

} // namespace

std::optional<PingEvent> parsePingLine(OsForm form, const QString& line) {
    // Windows indents its statistics and ends lines with CR; neither carries meaning.
    const QString trimmed = line.trimmed();
    return form == OsForm::Windows ? parseWindows(trimmed) : parseLinux(trimmed);
}

std::optional<PingEvent> PingOutputParser::parseLine(const QString& line) {
    std::optional<PingEvent> e = parsePingLine(m_form, line);
    if (m_form != OsForm::Windows)
        return e;
    const QString trimmed = line.trimmed();
    switch (m_place) {
    case Place::BeforeEchoes:
        // An echo read without a header still places what follows among the echoes.
        if ((!e && isTitle(trimmed)) || (e && e->reply))
            m_place = Place::Echoes;
        return e;
    case Place::Echoes:
        if (e) {
            if (e->summary)
                m_place = Place::Statistics;
            return e;
        }
        if (trimmed.isEmpty())
            return std::nullopt;
        if (isTitle(trimmed)) {
            m_place = Place::Statistics;
            return std::nullopt;
        }
        if (isTransmitFailure(trimmed))
            return errorEvent(PingErrorKind::Other, trimmed);
        if (hasEchoPart(trimmed))
            return std::nullopt;
        return timedOutEvent(trimmed);
    case Place::Statistics:
        break;
    }
    return e;
}
