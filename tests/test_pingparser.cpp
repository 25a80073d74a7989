/*
 * Checks how ping output becomes events, how console bytes are decoded, and which command and
 * addresses the ping tool is given. Expected events are short texts: describe() turns a parsed
 * event into such a text, and the tables compare it with what they list. Single lines go to the
 * stateless parsePingLine(), while lines whose meaning depends on what came before go in order
 * through one PingOutputParser. Windows lines in other languages are first encoded into their
 * console code page and decoded again, so the parser sees what a real console would deliver. Qt
 * Test runs each slot once per row of the _data slot of the same name.
 */
#include "core/tunnel/latencyprobe.h"
#include "platform/consoleencoding.h"
#include "platform/pingfacility.h"
#include "platform/pingparser.h"
#include "platform/winapi.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <optional>

// The parser is fed real output lines of both tools. Each expected event is written as a
// short text so a table row reads like the line it describes.
namespace {

// An absent event gives "none", but an event with nothing in it gives an empty text, so the two
// cannot be confused in a table. The parts come in a fixed order: reply, error, summary. A timeout
// carries both a reply and an error, and with no address, a TTL of -1 and no time it reads "reply
// - ttl=-1 time=- | TimedOut". Expected texts in the tables must match this form character for
// character.
QString describe(const std::optional<PingEvent>& e) {
    if (!e)
        return QStringLiteral("none");
    QStringList parts;
    if (e->reply) {
        const PingReply& r = *e->reply;
        parts << QStringLiteral("reply %1 ttl=%2 time=%3")
                     .arg(r.address.isEmpty() ? QStringLiteral("-") : r.address)
                     .arg(r.ttl)
                     .arg(r.timeMs ? QString::number(*r.timeMs) : QStringLiteral("-"));
    }
    // There is no default case: a new kind of error adds nothing to the text until it gets a case
    // here.
    switch (e->error) {
    case PingErrorKind::None:
        break;
    case PingErrorKind::TimedOut:
        parts << QStringLiteral("TimedOut");
        break;
    case PingErrorKind::UnknownHost:
        parts << QStringLiteral("UnknownHost");
        break;
    case PingErrorKind::Other:
        parts << QStringLiteral("Other");
        break;
    }
    if (e->summary)
        parts << QStringLiteral("summary %1/%2").arg(e->summary->sent).arg(e->summary->received);
    return parts.join(QStringLiteral(" | "));
}

// The line itself names the row, so a failure shows the input at once. An empty line needs a name
// of its own. The grade matters just for rows whose reply has a time; the others leave it out.
// Literals are read as UTF-8, which the rows in other languages rely on.
void addRow(const char* line, const char* expected, const char* grade = "") {
    QTest::newRow(*line ? line : "blank line")
        << QString::fromUtf8(line) << QString::fromUtf8(expected) << QString::fromUtf8(grade);
}

// The tool's lines in several languages, recorded from published output (sources in the
// file's header).
const QString windowsLinesFile = QStringLiteral(TOLVARA_TEST_FIXTURES "/ping-windows/lines.tsv");

// One row of the recorded file. The code page is the one the line is encoded into before it is
// parsed, so it has to contain the line's characters.
struct RecordedLine {
    QString language;
    unsigned codePage = 0;
    QString line;
    QString expected; // as describe() puts it
};

// A row's expectation in describe()'s words, from the file's columns: event, time, TTL,
// address, sent/received.
QString expectation(const QStringList& c) {
    const QString& kind = c[3];
    if (kind == QLatin1String("reply"))
        return QStringLiteral("reply %1 ttl=%2 time=%3").arg(c[6], c[5], c[4]);
    if (kind == QLatin1String("timedout"))
        return QStringLiteral("reply - ttl=-1 time=- | TimedOut");
    if (kind == QLatin1String("unknownhost"))
        return QStringLiteral("UnknownHost");
    if (kind == QLatin1String("other"))
        return QStringLiteral("Other");
    if (kind == QLatin1String("summary"))
        return QStringLiteral("summary ") + c[7];
    if (kind == QLatin1String("none"))
        return QStringLiteral("none");
    // describe() cannot produce this text, so a mistyped kind fails its row and shows the word
    // that was not known.
    return QStringLiteral("unknown kind in the file: ") + kind;
}

// Reads the tab-separated file afresh on each call. A file that cannot be opened gives an empty
// list and no error here; windowsLinesRecorded() is the test that fails when the file is missing.
QList<RecordedLine> recordedLines() {
    QList<RecordedLine> lines;
    QFile file(windowsLinesFile);
    // Opened without text mode, so a CR before the LF would stay in the last column and end up in
    // the expected counts. The file therefore needs plain LF line ends.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        // Columns that do not apply to a row must still be there as empty fields, because the
        // split keeps them and the count has to come to 8.
        const QStringList c = text.split(u'\t');
        RecordedLine r;
        // value() gives an empty default for a missing column, so a short row is still added. Its
        // expectation then becomes a text such as "a row of 5 columns", which no event matches,
        // and the row fails instead of being dropped.
        r.language = c.value(0);
        r.codePage = c.value(1).toUInt();
        r.line = c.value(2);
        r.expected =
            c.size() == 8 ? expectation(c) : QStringLiteral("a row of %1 columns").arg(c.size());
        lines << r;
    }
    return lines;
}

// A recorded line as the tool's bytes in the code page, or nothing when a character of it
// has no place there. Windows has the tables itself; elsewhere ICU has them by name.
std::optional<QByteArray> encodeInCodePage(const QString& text, unsigned codePage) {
#ifdef Q_OS_WIN
    // On Windows wchar_t is 16 bits wide, the same unit as QString's UTF-16, so the text can be
    // passed without a copy.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = static_cast<int>(text.size());
    // A look-alike or the code page's stand-in ("?") for a missing character would hide a
    // row that cannot be written in its code page.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // For UTF-8 the function accepts neither the flag above nor a pointer for the used-default
    // mark and would fail with them, so both are left out for that code page.
    BOOL usedDefault = FALSE;
    // The first call has no output buffer and just returns the number of bytes needed. The size is
    // passed explicitly, so no terminating zero is counted or written. An empty text gives 0 here
    // and ends as nothing.
    const int length = WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr,
                                           codePage == CP_UTF8 ? nullptr : &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    // The same code page, flags and size as in the measuring call, so the result fills the buffer
    // exactly. Missing characters were already ruled out above.
    WideCharToMultiByte(codePage, flags, wide, size, bytes.data(), length, nullptr, nullptr);
    return bytes;
#else
    // Covers the code pages of windowsLanguages() and 65001, which the Linux run uses. A language
    // added with another code page needs its converter name here too, or its rows fail away from
    // Windows.
    const char* name = codePage == 437     ? "IBM437"
                       : codePage == 850   ? "IBM850"
                       : codePage == 866   ? "IBM866"
                       : codePage == 932   ? "windows-932"
                       : codePage == 936   ? "GBK"
                       : codePage == 65001 ? "UTF-8"
                                           : "";
    QStringEncoder encoder(name);
    if (!encoder.isValid())
        return std::nullopt;
    const QByteArray bytes = encoder.encode(text);
    // The error state is set by encoding, so it has to be asked after encode(). It reports a
    // character that the code page lacks, which matches the used-default check on Windows.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
#endif
}

// A run of Windows' tool as its bytes in the code page, read back line by line as the
// stream reads it: cut at LF, decoded, the CR left for the parser.
QStringList throughCodePage(const QStringList& lines, unsigned codePage) {
    // The last line gets its CR LF as well, since the tool ends its lines that way. For the lines
    // "a" and "b" the text is "a\r\nb\r\n".
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const std::optional<QByteArray> bytes = encodeInCodePage(text, codePage);
    if (!bytes)
        return {QStringLiteral("cannot be written in code page %1").arg(codePage)};
    QStringList read;
    // Dropping the final LF keeps split() from adding an empty line at the end: "a\r\nb\r" gives
    // "a\r" and "b\r", as many pieces as there were lines. Cutting the bytes before decoding works
    // for the double-byte code pages too, because their second bytes are never LF.
    for (const QByteArray& line : bytes->chopped(1).split('\n'))
        read << decodeConsoleOutput(line, codePage);
    return read;
}

// One language of Windows' tool: the lines of a run to 1.2.3.4 with one echo answered in
// 12 ms and one timed out, as the tool prints them in that language.
struct WindowsLanguage {
    const char* name;
    unsigned codePage;
    QString header;
    QString reply;
    QString timeout;
    QStringList statistics; // from the title on
};

QList<WindowsLanguage> windowsLanguages() {
    // French puts a no-break space before the colon. Kept as a named value, it stays visible in
    // the source and cannot be taken for a plain space, which would be a different byte in code
    // page 850.
    const QString nbsp(QChar(0xA0));
    return {
        {"en",
         437,
         QStringLiteral("Pinging 1.2.3.4 with 32 bytes of data:"),
         QStringLiteral("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55"),
         QStringLiteral("Request timed out."),
         {QStringLiteral("Ping statistics for 1.2.3.4:"),
          QStringLiteral("    Packets: Sent = 2, Received = 1, Lost = 1 (50% loss),"),
          QStringLiteral("Approximate round trip times in milli-seconds:"),
          QStringLiteral("    Minimum = 12ms, Maximum = 12ms, Average = 12ms")}},
        {"de",
         850,
         QStringLiteral("Ping wird ausgeführt für 1.2.3.4 mit 32 Bytes Daten:"),
         QStringLiteral("Antwort von 1.2.3.4: Bytes=32 Zeit=12ms TTL=55"),
         QStringLiteral("Zeitüberschreitung der Anforderung."),
         {QStringLiteral("Ping-Statistik für 1.2.3.4:"),
          QStringLiteral("    Pakete: Gesendet = 2, Empfangen = 1, Verloren = 1"),
          QStringLiteral("    (50% Verlust),"), QStringLiteral("Ca. Zeitangaben in Millisek.:"),
          QStringLiteral("    Minimum = 12ms, Maximum = 12ms, Mittelwert = 12ms")}},
        {"fr",
         850,
         QStringLiteral("Envoi d'une requête 'Ping'  1.2.3.4 avec 32 octets de données") + nbsp +
             u':',
         QStringLiteral("Réponse de 1.2.3.4") + nbsp +
             QStringLiteral(": octets=32 temps=12 ms TTL=55"),
         QStringLiteral("Délai d'attente de la demande dépassé."),
         {QStringLiteral("Statistiques Ping pour 1.2.3.4:"),
          QStringLiteral("    Paquets") + nbsp +
              QStringLiteral(": envoyés = 2, reçus = 1, perdus = 1 (perte 50%),"),
          QStringLiteral("Durée approximative des boucles en millisecondes") + nbsp + u':',
          QStringLiteral("    Minimum = 12ms, Maximum = 12ms, Moyenne = 12ms")}},
        {"es",
         850,
         QStringLiteral("Haciendo ping a 1.2.3.4 con 32 bytes de datos:"),
         QStringLiteral("Respuesta desde 1.2.3.4: bytes=32 tiempo=12ms TTL=55"),
         QStringLiteral("Tiempo de espera agotado para esta solicitud."),
         {QStringLiteral("Estadísticas de ping para 1.2.3.4:"),
          QStringLiteral("    Paquetes: enviados = 2, recibidos = 1, perdidos = 1"),
          QStringLiteral("    (50% perdidos),"),
          QStringLiteral("Tiempos aproximados de ida y vuelta en milisegundos:"),
          QStringLiteral("    Mínimo = 12ms, Máximo = 12ms, Media = 12ms")}},
        {"ja",
         932,
         QStringLiteral("1.2.3.4 に ping を送信しています 32 バイトのデータ:"),
         QStringLiteral("1.2.3.4 からの応答: バイト数 =32 時間 =12ms TTL=55"),
         QStringLiteral("要求がタイムアウトしました。"),
         {QStringLiteral("1.2.3.4 の ping 統計:"),
          QStringLiteral("    パケット数: 送信 = 2、受信 = 1、損失 = 1 (50% の損失)、"),
          QStringLiteral("ラウンド トリップの概算時間 (ミリ秒):"),
          QStringLiteral("    最小 = 12ms、最大 = 12ms、平均 = 12ms")}},
        {"ru",
         866,
         QStringLiteral("Обмен пакетами с 1.2.3.4 по с 32 байтами данных:"),
         QStringLiteral("Ответ от 1.2.3.4: число байт=32 время=12мс TTL=55"),
         QStringLiteral("Превышен интервал ожидания для запроса."),
         {QStringLiteral("Статистика Ping для 1.2.3.4:"),
          QStringLiteral("    Пакетов: отправлено = 2, получено = 1, потеряно = 1"),
          QStringLiteral("    (50% потерь)"),
          QStringLiteral("Приблизительное время приема-передачи в мс:"),
          QStringLiteral("    Минимальное = 12мсек, Максимальное = 12 мсек, Среднее = 12 мсек")}},
        {"zh-CN",
         936,
         QStringLiteral("正在 Ping 1.2.3.4 具有 32 字节的数据:"),
         QStringLiteral("来自 1.2.3.4 的回复: 字节=32 时间=12ms TTL=55"),
         QStringLiteral("请求超时。"),
         {QStringLiteral("1.2.3.4 的 Ping 统计信息:"),
          QStringLiteral("    数据包: 已发送 = 2，已接收 = 1，丢失 = 1 (50% 丢失)，"),
          QStringLiteral("往返行程的估计时间(以毫秒为单位):"),
          QStringLiteral("    最短 = 12ms，最长 = 12ms，平均 = 12ms")}},
    };
}

// The events that the reply and timeout lines of windowsLanguages() stand for. They are the same
// in every language, and the Linux run in runsInAnyLanguage() shares them.
const QString echo = QStringLiteral("reply 1.2.3.4 ttl=55 time=12");
const QString timedOut = QStringLiteral("reply - ttl=-1 time=- | TimedOut");

} // namespace

// The helpers columns() and check() stand outside the slots section, so Qt Test does not run them
// as tests of their own.
class TestPingParser : public QObject {
    Q_OBJECT
private:
    // Must run before the first addRow(), which fills these three columns in this order. check()
    // fetches them by the same names.
    void columns() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("grade"); // of the reply's time, when it has one
    }
    // The body shared by windowsLines() and linuxLines(). The line is judged alone, with no memory
    // of earlier rows. A failed comparison returns from this function only, so callers should have
    // nothing left to do after it.
    void check(OsForm form) {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QFETCH(QString, grade);
        const std::optional<PingEvent> e = parsePingLine(form, line);
        QCOMPARE(describe(e), expected);
        // An error must carry the tool's own line without the blanks or CR around it, whatever
        // kind of error it is.
        if (e && e->error != PingErrorKind::None)
            QCOMPARE(e->errorText, line.trimmed());
        // A timeout has a reply but no time, so it has no grade to compare.
        if (e && e->reply && e->reply->timeMs)
            QCOMPARE(gradeForTime(*e->reply->timeMs), grade);
    }

private Q_SLOTS:
    void windowsLines_data() {
        columns();
        // These rows pin the limits of the time and its grade. "<1ms" and "0ms" both count as 1,
        // so a measured reply never shows 0. The grade turns at 200 and 500: 199 is "vgood", 200
        // and 499 are "average", 500 is "poor".
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55", "reply 1.2.3.4 ttl=55 time=12",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time<1ms TTL=128", "reply 1.2.3.4 ttl=128 time=1",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=0ms TTL=128", "reply 1.2.3.4 ttl=128 time=1",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=199ms TTL=55", "reply 1.2.3.4 ttl=55 time=199",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=200ms TTL=55", "reply 1.2.3.4 ttl=55 time=200",
               "average");
        addRow("Reply from 1.2.3.4: bytes=32 time=499ms TTL=55", "reply 1.2.3.4 ttl=55 time=499",
               "average");
        addRow("Reply from 1.2.3.4: bytes=32 time=500ms TTL=55", "reply 1.2.3.4 ttl=55 time=500",
               "poor");
        // The stream cuts at LF alone, so a Windows line arrives with its CR and must parse the
        // same as without it.
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55\r", "reply 1.2.3.4 ttl=55 time=12",
               "vgood");
        addRow("Request timed out.", "reply - ttl=-1 time=- | TimedOut");
        addRow("Ping request could not find host nosuch.example. Please check the name and try "
               "again.",
               "UnknownHost");
        // An address after "Reply from" does not make an echo. Here a router answers, so the line
        // is an error without a reply, even though it begins like the rows above.
        addRow("Reply from 10.0.0.1: Destination host unreachable.", "Other");
        addRow("Destination host unreachable.", "Other");
        addRow("General failure.", "Other");
        addRow("    Packets: Sent = 2, Received = 1, Lost = 1 (50% loss),", "summary 2/1");
        addRow("    Packets: Sent = 2, Received = 0, Lost = 2 (100% loss),", "summary 2/0");
        addRow("Pinging 1.2.3.4 with 32 bytes of data:", "none");
        addRow("Ping statistics for 1.2.3.4:", "none");
        addRow("Approximate round trip times in milli-seconds:", "none");
        addRow("    Minimum = 12ms, Maximum = 12ms, Average = 12ms", "none");
        addRow("", "none");
        // A time that is not a number spoils the whole line; the address and TTL are not reported
        // on their own. The next row is a Linux echo, which the Windows form must not accept.
        addRow("Reply from 1.2.3.4: bytes=32 time=abcms TTL=55", "none");
        addRow("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.072 ms", "none");
        // Other languages. The header and the statistics title name the address too, and
        // the round-trip times have three "= N" as the packet counts have.
        addRow("Antwort von 127.0.0.1: Bytes=32 Zeit<1ms TTL=128", "reply 127.0.0.1 ttl=128 time=1",
               "vgood");
        addRow("Antwort von 1.2.3.4: Bytes=32 Zeit=250ms TTL=55", "reply 1.2.3.4 ttl=55 time=250",
               "average");
        addRow("Antwort von 1.2.3.4: Bytes=32 Zeit=0ms TTL=55", "reply 1.2.3.4 ttl=55 time=1",
               "vgood");
        addRow("1.2.3.4 からの応答: バイト数 =32 時間 =600ms TTL=55",
               "reply 1.2.3.4 ttl=55 time=600", "poor");
        addRow("Antwort von 192.168.1.1: Zielhost nicht erreichbar.", "Other");
        addRow("Antwort von 10.0.0.1: Gültigkeitsdauer bei Übertragung überschritten.", "Other");
        // The packet counts are recognised by their shape, three plain "= N" values, with the
        // first as sent and the second as received. The rows below mark the border: times have a
        // unit after the number, and a line with two counts is not enough.
        addRow("    Pakete: Gesendet = 2, Empfangen = 2, Verloren = 0", "summary 2/2");
        addRow("Pinging 127.0.0.1 with 32 bytes of data:", "none");
        addRow("Pinging localhost [127.0.0.1] with 32 bytes of data:", "none");
        addRow("Ping wird ausgeführt für 127.0.0.1 mit 32 Bytes Daten:", "none");
        addRow("Ping-Statistik für 127.0.0.1:", "none");
        addRow("    Minimum = 0ms, Maximum = 0ms, Mittelwert = 0ms", "none");
        addRow("    Minimum = 0 ms, Maximum = 0 ms, Mittelwert = 0 ms", "none");
        addRow("    Минимальное = 12мсек, Максимальное = 12 мсек, Среднее = 12 мсек", "none");
        addRow("    Pakete: Gesendet = 2, Empfangen = 2", "none");
        // On its own a timeout in another language is just text; its place among the echoes
        // makes it one (windowsTimeoutsByPlace).
        addRow("Zeitüberschreitung der Anforderung.", "none");
        // Near misses of an echo in another language: a time without digits, a unit that merely
        // begins with "m", and an address with five parts. None of them may become a reply.
        addRow("Antwort von 1.2.3.4: Bytes=32 Zeit=abcms TTL=55", "none");
        addRow("Antwort von 1.2.3.4: Bytes=32 Zeit=12mit TTL=55", "none");
        addRow("Antwort von 1.2.3.4.5: Bytes=32 Zeit=12ms TTL=55", "none");
    }
    void windowsLines() { check(OsForm::Windows); }

    // Each recorded line goes through the tool's byte form: encoded into its language's
    // console code page, decoded as the client decodes the tool's output, then parsed.
    void windowsLinesInAnyLanguage_data() {
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        for (const RecordedLine& r : recordedLines()) {
            // The row's name holds the language, code page and line, so a failure can be found
            // again in the recorded file.
            QTest::addRow("%s %u: %s", qPrintable(r.language), r.codePage, qPrintable(r.line))
                << r.codePage << r.line << r.expected;
        }
    }
    void windowsLinesInAnyLanguage() {
        QFETCH(unsigned, codePage);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // The tool ends its lines with CR LF; the stream cuts at LF only.
        const std::optional<QByteArray> encoded = encodeInCodePage(line + u'\r', codePage);
        QVERIFY2(encoded, "the line cannot be written in its code page");
        const QByteArray bytes = *encoded;
        // Letters beyond ASCII are the code page's bytes, not UTF-8's.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 0x7f; }))
            QVERIFY(bytes != (line + u'\r').toUtf8());
        const QString decoded = decodeConsoleOutput(bytes, codePage);
        // Checked before parsing, so a decoding fault shows as such and not as a wrong event
        // further down.
        QCOMPARE(decoded, line + u'\r');
        // The line is parsed without its neighbours. A timeout in a language whose words are not
        // known, such as the German one in windowsLines_data(), therefore has to be expected as
        // "none" here.
        const std::optional<PingEvent> e = parsePingLine(OsForm::Windows, decoded);
        QCOMPARE(describe(e), expected);
        if (e && e->error != PingErrorKind::None)
            QCOMPARE(e->errorText, line.trimmed());
    }

    // A timeout has no word in common across the tool's languages, only its place: among
    // the echoes, a line that is none of the known ones. The line is read after the
    // lines before it, all through the language's code page.
    void windowsTimeoutsByPlace_data() {
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        for (const WindowsLanguage& l : windowsLanguages()) {
            // The header opens the stretch of echoes, so the very first unknown line after it
            // already counts as a timeout. The blank line in front must not disturb that.
            QTest::addRow("%s: timeout after the header", l.name)
                << l.codePage << QStringList{QString(), l.header} << l.timeout << timedOut;
            QTest::addRow("%s: timeout after an echo", l.name)
                << l.codePage << QStringList{l.header, l.reply} << l.timeout << timedOut;
            QTest::addRow("%s: echo after a timeout", l.name)
                << l.codePage << QStringList{l.header, l.timeout} << l.reply << echo;
            // A blank line and the title follow the echoes. The title is an unknown line too, but
            // it names the address and must end the echoes without being reported as a timeout.
            QTest::addRow("%s: statistics title", l.name)
                << l.codePage << QStringList{l.header, l.timeout, QString()} << l.statistics[0]
                << "none";
            QTest::addRow("%s: packets", l.name)
                << l.codePage << QStringList{l.header, l.timeout, QString(), l.statistics[0]}
                << l.statistics[1] << "summary 2/1";
            // Without a header or an echo before it, a line has no place among the echoes. English
            // still gives a timeout, because its wording is known to the parser.
            QTest::addRow("%s: timeout without a header", l.name)
                << l.codePage << QStringList{QString()} << l.timeout
                << (QLatin1String(l.name) == "en" ? timedOut : QStringLiteral("none"));
            // Everything after the title is statistics, whatever it says.
            for (const QString& line : l.statistics.mid(2)) {
                // The full statistics are read first and then one of their lines again, so the
                // parser is well past the title. The title and the counts are left out by mid(2),
                // as they have rows of their own above.
                QTest::addRow("%s: statistics: %s", l.name, qPrintable(line))
                    << l.codePage << QStringList{l.header, l.reply, QString()} + l.statistics
                    << line << "none";
            }
        }
        const QString de = QStringLiteral("Ping wird ausgeführt für 1.2.3.4 mit 32 Bytes Daten:");
        const QString deTimeout = QStringLiteral("Zeitüberschreitung der Anforderung.");
        // Fixes the code page to 850, so rows added through it can hold just characters that 850
        // has.
        auto row = [&](const char* name, const QStringList& before, const QString& line,
                       const QString& expected) {
            QTest::newRow(name) << 850u << before << line << expected;
        };
        // The tool prints a blank line before its statistics, so a blank line must not count as a
        // timeout even where an unknown line would.
        row("blank among the echoes", {de}, "", "none");
        row("a router's word in German", {de}, "Antwort von 10.0.0.1: Zielhost nicht erreichbar.",
            "Other");
        row("a router's word in English", {"Pinging 1.2.3.4 with 32 bytes of data:"},
            "Reply from 10.0.0.1: Destination host unreachable.", "Other");
        row("unreachable in English", {"Pinging 1.2.3.4 with 32 bytes of data:"},
            "Destination host unreachable.", "Other");
        row("transmit failure in English", {"Pinging 1.2.3.4 with 32 bytes of data:"},
            "PING: transmit failed. General failure.", "Other");
        // The same line gives "Other" here and "none" two rows on. In German it is the leading
        // "PING:" together with its place after the header that makes it an error; before the
        // header the parser must stay silent.
        row("transmit failure in German", {de},
            "PING: Fehler bei der Übertragung. Allgemeiner Fehler.", "Other");
        row("transmit failure before the header", {},
            "PING: Fehler bei der Übertragung. Allgemeiner Fehler.", "none");
        // Damaged or partial echoes must not fall through to the rule that an unknown line is a
        // timeout. A time that cannot be read, a missing address, a lone time or a lone TTL all
        // give no event.
        row("an echo with a time that is none", {de},
            "Antwort von 1.2.3.4: Bytes=32 Zeit=abcms TTL=55", "none");
        row("an echo without its address", {de}, "Bytes=32 Zeit=12ms TTL=55", "none");
        row("an echo's time alone", {de}, "Zeit<1ms", "none");
        row("TTL alone", {de}, "TTL=55", "none");
        row("header with a name",
            {"PING wird ausgeführt für zion.ubs.ch [192.168.0.10] mit 32 "
             "Bytes Daten:"},
            deTimeout, timedOut);
        // An echo opens the stretch just as a header does, so a run whose header was not
        // recognised still gets its later timeouts.
        row("echo without a header", {"Antwort von 1.2.3.4: Bytes=32 Zeit=12ms TTL=55"}, deTimeout,
            timedOut);
        row("unknown host", {},
            "Ping-Anforderung konnte Host \"dc\" nicht finden. Überprüfen Sie den Namen, und "
            "versuchen Sie es erneut.",
            "none");
        // The packet counts close the stretch even if no title was seen. The same German text that
        // was a timeout before them is plain text after them.
        row("after the packets without a title",
            {de, deTimeout, "    Pakete: Gesendet = 2, Empfangen = 0, Verloren = 2"}, deTimeout,
            "none");
        // Once the title has been read, another header neither gives an event nor passes for a
        // timeout.
        row("a second header", {de, deTimeout, "", "Ping-Statistik für 1.2.3.4:"}, de, "none");
    }
    void windowsTimeoutsByPlace() {
        QFETCH(unsigned, codePage);
        QFETCH(QStringList, before);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // The tested line is encoded together with those before it, as one run. The size check
        // guards first() below, which needs at least that many lines.
        const QStringList read = throughCodePage(before + QStringList{line}, codePage);
        QCOMPARE(read.size(), before.size() + 1);
        PingOutputParser parser(OsForm::Windows);
        // The events of the earlier lines are dropped on purpose: these calls just bring the
        // parser into the state in which the last line is read.
        for (const QString& l : read.first(before.size()))
            parser.parseLine(l);
        const std::optional<PingEvent> e = parser.parseLine(read.last());
        QCOMPARE(describe(e), expected);
        if (e && e->error != PingErrorKind::None)
            QCOMPARE(e->errorText, line.trimmed());
    }

    // The same run gives the same events in every language, the Linux tool's included: a
    // timeout is never lost, nor is the first event the statistics.
    void runsInAnyLanguage_data() {
        QTest::addColumn<OsForm>("form");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("events");
        const QStringList echoFirst{echo, timedOut, QStringLiteral("summary 2/1")};
        const QStringList timeoutFirst{timedOut, echo, QStringLiteral("summary 2/1")};
        for (const WindowsLanguage& l : windowsLanguages()) {
            QTest::addRow("%s: echo, timeout", l.name)
                << OsForm::Windows << l.codePage
                << QStringList{QString(), l.header, l.reply, l.timeout, QString()} + l.statistics
                << echoFirst;
            QTest::addRow("%s: timeout, echo", l.name)
                << OsForm::Windows << l.codePage
                << QStringList{QString(), l.header, l.timeout, l.reply, QString()} + l.statistics
                << timeoutFirst;
        }
        // The Linux time of 12.3 ms loses its fraction and becomes 12, so this run can share
        // echoFirst with the Windows ones. "no answer yet" takes the part of the timeout line.
        QTest::newRow("linux: echo, timeout")
            << OsForm::Linux << 65001u
            << QStringList{"PING 1.2.3.4 (1.2.3.4) 56(84) bytes of data.",
                           "64 bytes from 1.2.3.4: icmp_seq=1 ttl=55 time=12.3 ms",
                           "no answer yet for icmp_seq=2",
                           "",
                           "--- 1.2.3.4 ping statistics ---",
                           "2 packets transmitted, 1 received, 50% packet loss, time 1001ms",
                           "rtt min/avg/max/mdev = 12.300/12.300/12.300/0.000 ms"}
            << echoFirst;
    }
    void runsInAnyLanguage() {
        QFETCH(OsForm, form);
        QFETCH(unsigned, codePage);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, events);
        // One parser for the whole run, since its state must carry from the header to the
        // statistics. A new run needs a new parser.
        PingOutputParser parser(form);
        QStringList seen;
        for (const QString& line : throughCodePage(lines, codePage)) {
            // Lines without an event are left out, so the comparison covers the number and order
            // of events. A header or title wrongly taken for a timeout would show up as an extra
            // entry.
            if (const std::optional<PingEvent> e = parser.parseLine(line))
                seen << describe(e);
        }
        QCOMPARE(seen, events);
    }

    // The file holds, for every language, the lines a probe meets.
    void windowsLinesRecorded_data() {
        QTest::addColumn<QString>("language");
        // A language is listed here to make its recordings compulsory. Without this test a missing
        // file or language would just mean fewer rows in windowsLinesInAnyLanguage(), which is no
        // failure there.
        for (const char* language : {"en", "de", "fr", "es", "ja"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void windowsLinesRecorded() {
        QFETCH(QString, language);
        QVERIFY2(QFile::exists(windowsLinesFile), qPrintable(windowsLinesFile));
        QStringList kinds;
        for (const RecordedLine& r : recordedLines()) {
            if (r.language != language)
                continue;
            // The first word of the expectation is the kind: "summary 2/1" gives "summary".
            kinds << r.expected.section(u' ', 0, 0);
            // A time below one millisecond looks like any other reply once parsed, so it is found
            // by the "<" in the line itself.
            if (r.line.contains(u'<'))
                kinds << QStringLiteral("below 1 ms");
        }
        for (const char* kind : {"none", "reply", "below 1 ms", "Other", "summary"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
    }

    void consoleDecoding_data() {
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes are written out by hand rather than made with encodeInCodePage(), so the
        // decoder is checked against fixed values and not against the encoder's view of the code
        // page.
        QTest::newRow("850: é and a no-break space")
            << 850u << QByteArray("R\x82ponse de 1.2.3.4\xff:")
            << QStringLiteral("Réponse de 1.2.3.4\u00a0:");
        QTest::newRow("850: ü") << 850u << QByteArray("f\x81r") << QStringLiteral("für");
        QTest::newRow("437: ü") << 437u << QByteArray("f\x81r") << QStringLiteral("für");
        QTest::newRow("852: ł") << 852u << QByteArray("\x88") << QStringLiteral("ł");
        QTest::newRow("866: мс") << 866u << QByteArray("\xac\xe1") << QStringLiteral("мс");
        QTest::newRow("932: 応答")
            << 932u << QByteArray("\x89\x9e\x93\x9a") << QStringLiteral("応答");
        QTest::newRow("936: 来自")
            << 936u << QByteArray("\xc0\xb4\xd7\xd4") << QStringLiteral("来自");
        QTest::newRow("949: 응답")
            << 949u << QByteArray("\xc0\xc0\xb4\xe4") << QStringLiteral("응답");
        QTest::newRow("65001: é") << 65001u << QByteArray("\xc3\xa9") << QStringLiteral("é");
        QTest::newRow("empty") << 850u << QByteArray() << QString();
        // Bytes that are no character of the code page spoil that character only; U+FFFD
        // stands for it here, as the systems differ in what they put there (U+FFFD, the
        // code page's own default, or nothing for a lead byte at the end) and in whether
        // the byte after a lead byte goes with it.
        QTest::newRow("932: a lead byte before a space")
            << 932u << QByteArray("TTL=64 \x82 Zeit") << QStringLiteral("TTL=64 \ufffd Zeit");
        QTest::newRow("932: a lead byte cut off")
            << 932u << QByteArray("TTL=64 \x82") << QStringLiteral("TTL=64 \ufffd");
        // Written as hex because in a literal "a\xffb" the letter b would be read as one more
        // digit of the escape.
        QTest::newRow("65001: not UTF-8")
            << 65001u << QByteArray::fromHex("61ff62") << QStringLiteral("a\ufffdb");
    }
    void consoleDecoding() {
        QFETCH(unsigned, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString decoded = decodeConsoleOutput(bytes, codePage);
        // U+FFFD in the expected text only marks the spoiled place and is not compared itself.
        // Rows without it must match exactly.
        const qsizetype spoiled = text.indexOf(QChar::ReplacementCharacter);
        if (spoiled < 0) {
            QCOMPARE(decoded, text);
            return;
        }
        const QString before = text.left(spoiled), after = text.mid(spoiled + 2);
        QVERIFY2(decoded.startsWith(before) && decoded.endsWith(after) &&
                     decoded.size() <= text.size(),
                 qPrintable(decoded));
    }

    void linuxLines_data() {
        columns();
        addRow("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.072 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        addRow("64 bytes from 127.0.0.1: icmp_seq=2 ttl=64 time=0.045 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        // The fraction is cut off, not rounded: 1.99 becomes 1, 199.9 stays "vgood" as 199 and
        // 499.999 stays "average" as 499. Times below 1 ms are raised to 1, as with the Windows
        // tool.
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=1.99 ms",
               "reply 10.1.2.3 ttl=57 time=1", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=12.3 ms",
               "reply 10.1.2.3 ttl=57 time=12", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=199.9 ms",
               "reply 10.1.2.3 ttl=57 time=199", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=200 ms",
               "reply 10.1.2.3 ttl=57 time=200", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=250 ms",
               "reply 10.1.2.3 ttl=57 time=250", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=499.999 ms",
               "reply 10.1.2.3 ttl=57 time=499", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=500 ms",
               "reply 10.1.2.3 ttl=57 time=500", "poor");
        // With a name in front, the address is the one in brackets, not the name.
        addRow("64 bytes from localhost (127.0.0.1): icmp_seq=1 ttl=64 time=0.030 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=12.3 ms (DUP!)",
               "reply 10.1.2.3 ttl=57 time=12", "vgood");
        // This line is printed because of the -O option in pingCommand(); without it the Linux
        // tool passes over a missing answer in silence.
        addRow("no answer yet for icmp_seq=1", "reply - ttl=-1 time=- | TimedOut");
        addRow("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable", "Other");
        addRow("From 10.0.0.1 icmp_seq=1 Packet filtered", "Other");
        addRow("From 10.0.0.1 icmp_seq=2 Destination Net Unreachable", "Other");
        addRow("ping: nosuch.example: Name or service not known", "UnknownHost");
        addRow("ping: nosuch.example: Temporary failure in name resolution", "UnknownHost");
        addRow("2 packets transmitted, 1 received, 50% packet loss, time 1001ms", "summary 2/1");
        // The "+2 errors" field stands between the received count and the loss and must not shift
        // the counts.
        addRow("2 packets transmitted, 0 received, +2 errors, 100% packet loss, time 1001ms",
               "summary 2/0");
        addRow("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.", "none");
        addRow("--- 127.0.0.1 ping statistics ---", "none");
        addRow("rtt min/avg/max/mdev = 0.050/0.062/0.075/0.012 ms", "none");
        addRow("", "none");
        addRow("64 bytes from", "none");
        // A number with two points is no time, so the line gives nothing rather than a reply of 1
        // ms. The last row is the reverse of the form check in windowsLines_data().
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=1.2.3 ms", "none");
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55", "none");
    }
    void linuxLines() { check(OsForm::Linux); }

    void pingableAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("pingable");
        QTest::newRow("ipv4") << "1.2.3.4" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("host name") << "host.example" << true;
        QTest::newRow("single label") << "localhost" << true;
        QTest::newRow("digit-led label") << "1and1.example" << true;
        QTest::newRow("hyphen inside") << "my-host.example" << true;
        // The address becomes an argument of the ping tool, where a leading hyphen would be read
        // as an option. That is why hyphens are refused at the start but accepted inside a label.
        QTest::newRow("option") << "-c" << false;
        QTest::newRow("long option") << "--help" << false;
        QTest::newRow("label starting with hyphen") << "-x.example" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("shell characters") << "127.0.0.1;rm" << false;
        // Four numbers that do not form a valid IPv4 address must not pass as a host name instead.
        // A leading zero is refused too, as some tools read such a part as octal.
        QTest::newRow("octet too large") << "1.2.3.999" << false;
        QTest::newRow("leading zero") << "010.0.0.1" << false;
        QTest::newRow("empty label") << "host..example" << false;
        // A DNS label may have at most 63 characters; this one has 64.
        QTest::newRow("label too long") << QString(64, u'a') + ".example" << false;
        QTest::newRow("ipv6") << "::1" << false;
    }
    void pingableAddress() {
        QFETCH(QString, address);
        QFETCH(bool, pingable);
        QCOMPARE(isPingableAddress(address), pingable);
    }

    void command_data() {
        QTest::addColumn<OsForm>("form");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("environment");
        // The tools differ in units and letters: the wait is 2000 milliseconds for Windows' -w but
        // 2 seconds for Linux's -W, and the TTL is -i on one and -t on the other. -4 keeps both to
        // IPv4, in line with IPv6 addresses being refused above.
        QTest::newRow("windows") << OsForm::Windows << "ping -w 2000 -i 255 -4 -n 2 1.2.3.4"
                                 << QStringList{"LANG=en_US"};
        // LC_ALL=C keeps the Linux tool's output in English, which the words in linuxLines_data()
        // depend on. The Windows form has no such entry, so its lines may come in any language.
        QTest::newRow("linux") << OsForm::Linux << "ping -W 2 -t 255 -4 -c 2 -O 1.2.3.4"
                               << QStringList{"LANG=en_US", "LC_ALL=C"};
    }
    void command() {
        QFETCH(OsForm, form);
        QFETCH(QString, commandLine);
        QFETCH(QStringList, environment);
        const CommandLine c = pingCommand(form, QStringLiteral("1.2.3.4"));
        // Program and arguments are joined into one list and compared with the row's text cut at
        // spaces, so the order of options counts and no argument here may contain a space.
        QCOMPARE(QStringList(c.program) + c.arguments, commandLine.split(u' '));
        QCOMPARE(pingEnvironment(form), environment);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file, and it must come after the class.
QTEST_GUILESS_MAIN(TestPingParser)
#include "test_pingparser.moc"
