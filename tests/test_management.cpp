/*
 * Checks the two halves of the management client: the reader that cuts a byte stream into
 * messages, and the client that logs in over a socket, sends commands and emits signals. Reader
 * rows go through readAll, which turns messages into short texts. Client tests build a Rig, in
 * which a scripted server and the client talk through the Qt event loop while Events records the
 * signals as texts. Tests that start from loggedIn find three commands already sent and an empty
 * event list, so later counts begin there. Most waits poll for an expected text, because the
 * socket delivers only while the event loop runs. One test drives the installed OpenVPN program
 * instead of the script and is skipped where that program is missing.
 */
#include "core/tunnel/openvpnmanagement.h"
#include "fixtures/managementserver.h"
#include "fixtures/waits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// The reader is fed OpenVPN 2.6's own lines (recorded from a run) whole, byte by byte and
// in the pieces a row gives; the client talks to a scripted interface on 127.0.0.1.
namespace {

using History = ManagementReader::History;
using Kind = ManagementMessage::Kind;

// A literal's bytes, NULs included.
template <qsizetype N> QByteArray raw(const char (&text)[N]) {
    // The length comes from the array type, not from a search for a NUL, so zero bytes inside the
    // literal survive. N counts the literal's own terminator, hence the minus one.
    return QByteArray(text, N - 1);
}

// Gives each kind of message its own prefix, so that a row compares kind and content in one string
// list. The time is shown for states and log lines only, and the history mark likewise.
QString describe(const ManagementMessage& m) {
    const QString time = QStringLiteral(" @%1").arg(m.time);
    const QString history = m.history ? QStringLiteral("history ") : QString();
    switch (m.kind) {
    case Kind::PasswordPrompt:
        return QStringLiteral("prompt");
    case Kind::Success:
        return QStringLiteral("success: ") + m.text;
    case Kind::Error:
        return QStringLiteral("error: ") + m.text;
    case Kind::State:
        // The comma stands even when the description is empty, so a plain WAIT reads "state WAIT,
        // @1797444538" in the rows below.
        return history + QStringLiteral("state ") + m.name + QLatin1Char(',') + m.text + time;
    case Kind::Log:
        return history + QStringLiteral("log ") + m.text + time;
    case Kind::Hold:
        return QStringLiteral("hold: ") + m.text;
    case Kind::NeedCredentials:
        return QStringLiteral("need credentials: ") + m.text;
    case Kind::CredentialsRefused:
        return QStringLiteral("refused: ") + m.text;
    case Kind::Fatal:
        return QStringLiteral("fatal: ") + m.text;
    case Kind::Info:
        return QStringLiteral("info: ") + m.text;
    case Kind::EndOfHistory:
        return QStringLiteral("end");
    case Kind::Other:
        return QStringLiteral("other: ") + m.text;
    }
    // Reached only by a value that is none of the enumerators above, since each case returns.
    return QStringLiteral("?");
}

// Uses a new reader for each call, so that no half line or pending history carries over from one
// cutting of the stream to the next. The expected histories are queued before the first byte, in
// the order in which their commands would have been sent.
QStringList readAll(const QList<History>& expected, const QList<QByteArray>& pieces) {
    ManagementReader reader;
    for (const History h : expected)
        reader.expectHistory(h);
    QStringList out;
    for (const QByteArray& piece : pieces) {
        for (const ManagementMessage& m : reader.feed(piece))
            out << describe(m);
    }
    return out;
}

// What the client emitted, in order, as short texts.
class Events : public QObject {
public:
    // The connections have this object as their context, so they end when it is destroyed and the
    // lambdas cannot write to a list that is gone.
    explicit Events(OpenVpnManagement* client) {
        connect(client, &OpenVpnManagement::ready, this, [this] { list << "ready"; });
        connect(client, &OpenVpnManagement::stateReported, this,
                [this](const QString& name, const QString& description, bool history) {
                    // A state without a description would end in a space; trimming it gives "state
                    // WAIT", while one with a description reads "state CONNECTED SUCCESS".
                    list << QStringLiteral("%1state %2 %3")
                                .arg(history ? "history " : "", name, description)
                                .trimmed();
                });
        connect(client, &OpenVpnManagement::logLine, this,
                [this](const QString& message, bool history) {
                    list << (history ? "history log " : "log ") + message;
                });
        connect(client, &OpenVpnManagement::credentialsNeeded, this,
                [this] { list << "credentials needed"; });
        connect(client, &OpenVpnManagement::credentialsRefused, this,
                [this] { list << "credentials refused"; });
        connect(client, &OpenVpnManagement::fatal, this,
                [this](const QString& message) { list << "fatal " + message; });
        // The reason is kept apart from the list, so tests can compare the list exactly and search
        // the reason only for the parts that matter.
        connect(client, &OpenVpnManagement::closed, this, [this](const QString& reason) {
            list << "closed";
            reasons << reason;
        });
    }
    QStringList list;
    // One entry for each "closed" in the list, in the same order. Clearing the list leaves this
    // one alone.
    QStringList reasons;
};

// A scripted interface and a client talking to it.
struct Rig {
    // The script is moved into the server; a test that changes it later does so through
    // server.script(), as loggedIn does.
    explicit Rig(ManagementScript script = {}) : server(std::move(script)) {}
    // The last two numbers are milliseconds: a retry every 10, and giving up after 60000, which is
    // long enough that a slow machine does not end a test early.
    void open(const QByteArray& password) { client.open(server.port(), password, 10, 60000); }
    // Logs in with the password the server itself expects, so a test that wants a failed login
    // must use the other overload.
    void open() { open(server.script().password); }

    ManagementServer server;
    OpenVpnManagement client;
    // Declared after the client on purpose: members are initialised in this order, so the client
    // exists when Events connects to it, and destroyed in reverse, so nothing is recorded while
    // the client is torn down.
    Events events{&client};
};

// Logged in, with its history read (a log line marks its end) and the hold released (the
// server answers as it reads), events cleared.
bool loggedIn(Rig& s) {
    // Set before listening, so that the first connection already finds this history. It replaces
    // the script's log history, so a test with log lines of its own cannot go through this
    // function.
    s.server.script().logHistory = {"1797444537,I,history ends here"};
    if (!s.server.listen())
        return false;
    s.open();
    // Both conditions are needed: the log line shows that the history was reported, and the
    // counted release shows that the last command of the login has reached the server. Only then
    // do three commands stand in the server's list, on which callers rely.
    if (!QTest::qWaitFor([&] {
            return s.events.list.contains("history log history ends here") &&
                   s.server.count("hold release") == 1;
        }))
        return false;
    // Drops "ready" and the history line, so a caller's expected list holds just what happens
    // after the login.
    s.events.list.clear();
    return true;
}

// The prompt has no line end, so a reader that waited for one would never report it and the login
// would hang.
const QByteArray kLogin = "ENTER PASSWORD:";
const QByteArray kLoggedIn =
    "SUCCESS: password is correct\r\n"
    ">INFO:OpenVPN Management Interface Version 5 -- type 'help' for more info\r\n"
    ">HOLD:Waiting for hold release:0\r\n";
const QByteArray kStateHistory = "SUCCESS: real-time state notification set to ON\r\n"
                                 "1797444537,CONNECTING,,,,,,\r\n"
                                 "1797444538,WAIT,,,,,,\r\n"
                                 "END\r\n";
// The second line has an empty flags field and a message that looks like a state notification,
// commas included; the reader must keep it as log text. The third carries the echo of a command.
const QByteArray kLogHistory = "SUCCESS: real-time log notification set to ON\r\n"
                               "1797444537,I,OpenVPN 2.6.14 x86_64-pc-linux-gnu\r\n"
                               "1797444538,,MANAGEMENT: >STATE:1797444538,WAIT,,,,,,\r\n"
                               "1797444538,D,MANAGEMENT: CMD 'password [...]'\r\n"
                               "END\r\n";

} // namespace

class TestManagement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in the order given here and calls the slot with the _data suffix
    // first to fill the rows of its partner. The pair must keep matching names, or the test runs
    // without its rows.
    void readerCutsTheStream_data();
    void readerCutsTheStream();
    void quoting_data();
    void quoting();

    void logsInAndReportsHistory_data();
    void logsInAndReportsHistory();
    void aLiveStateOutdatesTheHistory();
    void sendsOneCommandAtATime_data();
    void sendsOneCommandAtATime();
    void talksOnlyToTheExpectedProcess_data();
    void talksOnlyToTheExpectedProcess();
    void endsWhenTheLoginFails_data();
    void endsWhenTheLoginFails();
    void answersTheCredentialsQuery_data();
    void answersTheCredentialsQuery();
    void reportsWhatOpenVpnSays_data();
    void reportsWhatOpenVpnSays();
    void sendsSignalsOnceReady();
    void reportsTheEndOnce();
    void closeIsSilent_data();
    void closeIsSilent();
    void retriesUntilTheInterfaceListens();
    void givesUpWhenNobodyListens();
    void releasesTheRealOpenVpnsHold();
    void survivesDeletionFromItsSignals_data();
    void survivesDeletionFromItsSignals();
};

// Each row gives the histories the reader is told to expect, the stream in pieces, and the
// messages it must yield. The pieces matter only for the first of the three cuttings in the test;
// the messages must be the same for all of them.
void TestManagement::readerCutsTheStream_data() {
    QTest::addColumn<QList<History>>("expected");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("messages");

    const QString success = QStringLiteral("success: real-time %1 notification set to ON");
    // Joined together, the prompt and the SUCCESS behind it stand on one line. The reader must
    // take the prompt off at its colon and read the rest as a line of its own.
    QTest::newRow("login as OpenVPN 2.6 does it")
        << QList<History>{} << QList<QByteArray>{kLogin, kLoggedIn}
        << QStringList{"prompt", "success: password is correct",
                       "info: OpenVPN Management Interface Version 5 -- type 'help' for more info",
                       "hold: Waiting for hold release:0"};
    // The prompt is cut in the middle of a word, so its first half must be kept until the rest
    // arrives.
    QTest::newRow("prompt again after a wrong password")
        << QList<History>{} << QList<QByteArray>{"ERROR: bad password\r\nENTER PASS", "WORD:"}
        << QStringList{"error: bad password", "prompt"};
    // A history line has no mark of its own kind: the number in front is the time, and the
    // expected history decides whether the next field is a state's name or a log line's flags. The
    // first END therefore moves the reader on from State to Log.
    QTest::newRow("histories after their SUCCESS")
        << QList<History>{History::State, History::Log}
        << QList<QByteArray>{kStateHistory, kLogHistory, "SUCCESS: hold release succeeded\r\n"}
        << QStringList{success.arg("state"),
                       "history state CONNECTING, @1797444537",
                       "history state WAIT, @1797444538",
                       "end",
                       success.arg("log"),
                       "history log OpenVPN 2.6.14 x86_64-pc-linux-gnu @1797444537",
                       "history log MANAGEMENT: >STATE:1797444538,WAIT,,,,,, @1797444538",
                       "history log MANAGEMENT: CMD 'password [...]' @1797444538",
                       "end",
                       "success: hold release succeeded"};
    // A state keeps only the field after its name, so "SUCCESS" stays and the addresses go. A log
    // message is all that follows the second comma, so "a, message, with commas" comes out whole.
    QTest::newRow("histories before their SUCCESS, LF only")
        << QList<History>{History::State, History::Log}
        << QList<QByteArray>{"1797444545,CONNECTED,SUCCESS,10.8.0.2,127.0.0.1,1194,,\nEND\n"
                             "SUCCESS: real-time state notification set to ON\n"
                             "1797444545,W,a, message, with commas\nEND\n"
                             "SUCCESS: real-time log notification set to ON\n"}
        << QStringList{
               "history state CONNECTED,SUCCESS @1797444545",     "end", success.arg("state"),
               "history log a, message, with commas @1797444545", "end", success.arg("log")};
    // With no entries, END follows SUCCESS directly and must still use up one expected history
    // each time.
    QTest::newRow("empty histories")
        << QList<History>{History::State, History::Log}
        << QList<QByteArray>{"SUCCESS: real-time state notification set to ON\r\nEND\r\n",
                             "SUCCESS: real-time log notification set to ON\r\nEND\r\n"}
        << QStringList{success.arg("state"), "end", success.arg("log"), "end"};
    // Lines that begin with '>' are live even inside a block: WAIT is reported without the history
    // mark, and the block stays open, so RESOLVE after it is still history. The first END then
    // makes the next numbered line a log entry.
    QTest::newRow("notifications inside a history block")
        << QList<History>{History::State, History::Log}
        << QList<QByteArray>{"1797444537,CONNECTING,,,,,,\r\n"
                             ">STATE:1797444540,WAIT,,,,,,\r\n"
                             ">LOG:1797444540,W,WARNING: interleaved\r\n"
                             ">HOLD:Waiting for hold release:10\r\n"
                             "1797444538,RESOLVE,,,,,,\r\nEND\r\n"
                             "1797444539,I,log history\r\nEND\r\n"}
        << QStringList{"history state CONNECTING, @1797444537", "state WAIT, @1797444540",
                       "log WARNING: interleaved @1797444540",  "hold: Waiting for hold release:10",
                       "history state RESOLVE, @1797444538",    "end",
                       "history log log history @1797444539",   "end"};
    // The start of the line decides its kind. The MANAGEMENT log line quotes an EXITING state and
    // must stay a log line, or the end of the process would be reported twice.
    QTest::newRow("real-time states and log lines")
        << QList<History>{}
        << QList<
               QByteArray>{">LOG:1797444543,W,WARNING: No server certificate verification method "
                           "has "
                           "been enabled.\r\n"
                           ">STATE:1797444543,WAIT,,,,,,\r\n"
                           ">STATE:1797444545,CONNECTED,SUCCESS,10.8.0.2,127.0.0.1,1194,,\r\n"
                           ">STATE:1797444545,CONNECTED,ERROR,10.8.0.2,127.0.0.1,1194,,\r\n"
                           ">STATE:1797444546,RECONNECTING,ping-restart,,,,,\r\n"
                           ">LOG:1797444547,,MANAGEMENT: >STATE:1797444547,EXITING,SIGTERM,,,,,\r\n"
                           ">LOG:1797444547,I,SIGTERM[hard,] received, process exiting\r\n"
                           ">STATE:1797444547,EXITING,SIGTERM,,,,,\r\n"}
        << QStringList{"log WARNING: No server certificate verification method has been enabled. "
                       "@1797444543",
                       "state WAIT, @1797444543",
                       "state CONNECTED,SUCCESS @1797444545",
                       "state CONNECTED,ERROR @1797444545",
                       "state RECONNECTING,ping-restart @1797444546",
                       "log MANAGEMENT: >STATE:1797444547,EXITING,SIGTERM,,,,, @1797444547",
                       "log SIGTERM[hard,] received, process exiting @1797444547",
                       "state EXITING,SIGTERM @1797444547"};
    // Only queries about 'Auth' ask for or refuse the user's credentials, with or without a
    // challenge text behind them. Those for a private key and the token message come out as plain
    // information with their PASSWORD name kept, so nobody answers them with the wrong secret.
    QTest::newRow("password queries")
        << QList<History>{}
        << QList<
               QByteArray>{">PASSWORD:Need 'Auth' username/password\r\n"
                           ">PASSWORD:Need 'Auth' username/password SC:1,Please enter token PIN\r\n"
                           ">PASSWORD:Verification Failed: 'Auth'\r\n"
                           ">PASSWORD:Verification Failed: 'Auth' ['CRV1:R,E:Om01:Y3Ix:PIN']\r\n"
                           ">PASSWORD:Need 'Private Key' password\r\n"
                           ">PASSWORD:Verification Failed: 'Private Key'\r\n"
                           ">PASSWORD:Auth-Token:token\r\n"}
        << QStringList{"need credentials: Need 'Auth' username/password",
                       "need credentials: Need 'Auth' username/password SC:1,Please enter "
                       "token PIN",
                       "refused: Verification Failed: 'Auth'",
                       "refused: Verification Failed: 'Auth' ['CRV1:R,E:Om01:Y3Ix:PIN']",
                       "info: PASSWORD:Need 'Private Key' password",
                       "info: PASSWORD:Verification Failed: 'Private Key'",
                       "info: PASSWORD:Auth-Token:token"};
    // An unknown notification becomes information with its name in front, unlike INFO, whose name
    // is cut off. A lone '>' gives an empty text instead of being lost.
    QTest::newRow("fatal and unknown notifications")
        << QList<History>{}
        << QList<QByteArray>{">FATAL:Cannot open TUN/TAP dev /dev/net/tun\r\n"
                             ">BYTECOUNT:10,20\r\n>NEED-OK:insert token\r\n>\r\n"}
        << QStringList{"fatal: Cannot open TUN/TAP dev /dev/net/tun", "info: BYTECOUNT:10,20",
                       "info: NEED-OK:insert token", "info: "};
    // Empty lines yield nothing. A notification whose time is no number, or whose state has no
    // name, falls back to information. A numbered line with no history expected is "other", a
    // carriage return without a line feed does not end a line, each invalid UTF-8 byte becomes one
    // replacement character, and END is reported even when no block is open.
    QTest::newRow("garbage")
        << QList<History>{}
        << QList<QByteArray>{raw("hello\r\n\r\n\n\0\0x\r\n"),
                             ">STATE:\r\n>STATE:soon,CONNECTED\r\n>STATE:1797444545,\r\n",
                             ">LOG:12\r\n>LOG:x,I,y\r\n1797444537,CONNECTING,,\r\n"
                             "ENTER PASSWORD\r\nbare\rcarriage\r\n\xff\xfe\r\n",
                             "END\r\n"}
        << QStringList{"other: hello",
                       QStringLiteral("other: ") + QString(QChar(0)) + QChar(0) + "x",
                       "info: STATE:",
                       "info: STATE:soon,CONNECTED",
                       "info: STATE:1797444545,",
                       "info: LOG:12",
                       "info: LOG:x,I,y",
                       "other: 1797444537,CONNECTING,,",
                       "other: ENTER PASSWORD",
                       "other: bare\rcarriage",
                       QStringLiteral("other: \ufffd\ufffd"),
                       "end"};
    // A line that does not fit the block's format is passed on as what it looks like and does not
    // close the block. The second block shows that a time without any comma is no log entry
    // either.
    QTest::newRow("lines that are no history inside a block")
        << QList<History>{History::State, History::Log}
        << QList<QByteArray>{"not a state\r\nERROR: odd\r\nEND\r\n1797444537\r\nEND\r\n"}
        << QStringList{"other: not a state", "error: odd", "end", "other: 1797444537", "end"};
    // The first line reaches 71018 bytes (18 of prefix, 70000 and 1000 of filler) before its end
    // comes. The reader must drop all of it, not only the part beyond its limit, or the tail of
    // y's would appear as a line of its own. The last line arrives complete in one piece and must
    // be dropped as well.
    QTest::newRow("an over-long line is dropped, the next read")
        << QList<History>{}
        << QList<QByteArray>{">LOG:1797444537,I," + QByteArray(70000, 'x'),
                             QByteArray(1000, 'y') + "\r\n>HOLD:after\r\n",
                             QByteArray(100000, 'z') + "\n"}
        << QStringList{"hold: after"};
}

void TestManagement::readerCutsTheStream() {
    QFETCH(QList<History>, expected);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, messages);

    QCOMPARE(readAll(expected, pieces), messages);
    // The whole stream in one feed: several messages must come out of a single call, and in order.
    const QByteArray whole = pieces.join();
    QCOMPARE(readAll(expected, {whole}), messages);
    // One byte at a time puts a cut at every possible place: between carriage return and line
    // feed, inside the prompt, and inside a UTF-8 sequence.
    QList<QByteArray> bytes;
    for (const char c : whole)
        bytes.append(QByteArray(1, c));
    QCOMPARE(readAll(expected, bytes), messages);
}

// A row that is not accepted carries an empty byte array, which the test does not look at.
void TestManagement::quoting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("quoted");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain") << QString("vpnuser") << QByteArray("\"vpnuser\"") << true;
    QTest::newRow("empty") << QString("") << QByteArray("\"\"") << true;
    QTest::newRow("spaces and single quotes")
        << QString("it's a pw") << QByteArray("\"it's a pw\"") << true;
    // The quote gets a backslash in front, so u"x is sent as "u\"x" and the argument does not end
    // at its second character.
    QTest::newRow("double quote") << QString("u\"x") << QByteArray("\"u\\\"x\"") << true;
    QTest::newRow("backslash") << QString("p\\w") << QByteArray("\"p\\\\w\"") << true;
    // Left single, the last backslash would escape the closing quote and the argument would never
    // end.
    QTest::newRow("trailing backslash") << QString("pw\\") << QByteArray("\"pw\\\\\"") << true;
    // Three characters, each of which needs a backslash: six bytes, or eight with the outer
    // quotes. Escaping in two passes in the wrong order would double the backslashes that were
    // added for the quote.
    QTest::newRow("escapes side by side")
        << QString("\\\"\\") << QByteArray("\"\\\\\\\"\\\\\"") << true;
    // The expected bytes mix hexadecimal escapes with plain text. A hexadecimal escape runs on as
    // long as hexadecimal digits follow, so the character after one must not be such a digit; here
    // it is an s or an escaped quote.
    QTest::newRow("UTF-8") << QStringLiteral("pässwörd€")
                           << QByteArray("\"p\xc3\xa4sswörd\xe2\x82\xac\"") << true;
    QTest::newRow("tab") << QString("a\tb") << QByteArray("\"a\tb\"") << true;
    // The protocol ends a command at the line end, so the rest of this text would be read as a
    // second command. Such text is refused instead of escaped.
    QTest::newRow("line feed") << QString("pw\nsignal SIGTERM") << QByteArray() << false;
    QTest::newRow("carriage return") << QString("pw\r") << QByteArray() << false;
    // The length is given explicitly, because otherwise the string would end at the NUL and the
    // row would test the harmless text "pw".
    QTest::newRow("NUL") << QString(QLatin1String("pw\0x", 4)) << QByteArray() << false;
}

void TestManagement::quoting() {
    QFETCH(QString, text);
    QFETCH(QByteArray, quoted);
    QFETCH(bool, accepted);

    const std::optional<QByteArray> result = managementQuoted(text);
    // An empty optional means refused; an empty text is accepted and gives a pair of quotes, so
    // the two cannot be confused.
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, quoted);
}

// The column historyFirst chooses on which side of the SUCCESS line the server prints a history.
// Both orders must lead to the same events.
void TestManagement::logsInAndReportsHistory_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QList<QByteArray>>("states");
    QTest::addColumn<QList<QByteArray>>("logs");
    QTest::addColumn<bool>("historyFirst");
    QTest::addColumn<QStringList>("expected");

    const QList<QByteArray> states{"1797444537,CONNECTING,,,,,,", "1797444538,WAIT,,,,,,",
                                   "1797444545,CONNECTED,SUCCESS,10.8.0.2,127.0.0.1,1194,,"};
    const QList<QByteArray> logs{"1797444537,I,OpenVPN 2.6.14 x86_64-pc-linux-gnu",
                                 "1797444538,,MANAGEMENT: >STATE:1797444538,WAIT,,,,,,"};
    // Of the three states in the history only the last, CONNECTED, is reported, since the earlier
    // ones no longer hold. Log lines are reported one by one. The last two entries come from the
    // live lines the test sends afterwards.
    const QStringList reported{"ready",
                               "history state CONNECTED SUCCESS",
                               "history log OpenVPN 2.6.14 x86_64-pc-linux-gnu",
                               "history log MANAGEMENT: >STATE:1797444538,WAIT,,,,,,",
                               "state RECONNECTING ping-restart",
                               "log now"};
    QTest::newRow("SUCCESS, then the history")
        << QByteArray("interface-secret") << states << logs << false << reported;
    QTest::newRow("the history, then SUCCESS")
        << QByteArray("interface-secret") << states << logs << true << reported;
    // With empty histories there is no state to report, and "ready" still comes.
    QTest::newRow("no history") << QByteArray("interface-secret") << QList<QByteArray>{}
                                << QList<QByteArray>{} << false
                                << QStringList{"ready", "state RECONNECTING ping-restart",
                                               "log now"};
    // An empty password stands for an interface that does not ask for one. With first(1) the
    // history holds only CONNECTING, which is then also its last state.
    QTest::newRow("interface without a password")
        << QByteArray() << states.first(1) << logs.first(1) << false
        << QStringList{"ready", "history state CONNECTING",
                       "history log OpenVPN 2.6.14 x86_64-pc-linux-gnu",
                       "state RECONNECTING ping-restart", "log now"};
}

void TestManagement::logsInAndReportsHistory() {
    QFETCH(QByteArray, password);
    QFETCH(QList<QByteArray>, states);
    QFETCH(QList<QByteArray>, logs);
    QFETCH(bool, historyFirst);
    QFETCH(QStringList, expected);

    ManagementScript script;
    script.password = password;
    script.stateHistory = states;
    script.logHistory = logs;
    script.historyBeforeSuccess = historyFirst;
    Rig s(script);
    QVERIFY(s.server.listen());
    s.open();

    // OpenVPN announced its first hold before reading our release: one release is enough.
    const QList<QByteArray> commands{"state on all", "log on all", "hold release"};
    // The exact list fixes the order and also shows that the hold announced at login did not lead
    // to a second release.
    QTRY_COMPARE(s.server.commands(), commands);
    QVERIFY(s.client.isReady());
    if (!password.isEmpty())
        QCOMPARE(s.server.received().first(), password);
    // After the history: real time.
    s.server.sendLine(">STATE:1797444546,RECONNECTING,ping-restart,,,,,");
    s.server.sendLine(">LOG:1797444546,I,now");
    QTRY_COMPARE(s.events.list, expected);

    // A hold after a restart is released again.
    s.server.sendLine(">HOLD:Waiting for hold release:5");
    // The login accounts for the first release and the new hold for the second, which makes four
    // commands in all.
    QTRY_COMPARE(s.server.count("hold release"), 2);
    QCOMPARE(s.server.commands().size(), 4);
    QCOMPARE(s.server.early(), QList<QByteArray>{});
}

// A state that arrives while the state history is still being printed is newer than anything in
// that history. Reporting the history's last entry after it would set the client back from WAIT to
// RESOLVE.
void TestManagement::aLiveStateOutdatesTheHistory() {
    ManagementScript script;
    // The server still handles the login but leaves commands unanswered, so the test can write the
    // replies itself and place the live state in the middle of the block.
    script.answerCommands = false;
    Rig s(script);
    QVERIFY(s.server.listen());
    s.open();
    QTRY_COMPARE(s.server.commands().size(), 1);
    s.server.send("SUCCESS: real-time state notification set to ON\r\n"
                  "1797444537,CONNECTING,,,,,,\r\n"
                  ">STATE:1797444540,WAIT,,,,,,\r\n"
                  "1797444538,RESOLVE,,,,,,\r\n"
                  "END\r\n");
    // The second command goes out only when the first is complete, so its arrival shows that the
    // END was read.
    QTRY_COMPARE(s.server.commands().size(), 2);
    s.server.send("SUCCESS: real-time log notification set to ON\r\n"
                  "END\r\n"
                  ">LOG:1797444540,I,done\r\n");
    // The closing log line comes last in the stream. Once it is listed, a "history state" entry
    // would have to be there already if the client had reported one.
    QTRY_COMPARE(s.events.list, (QStringList{"ready", "state WAIT", "log done"}));
}

void TestManagement::sendsOneCommandAtATime_data() {
    // What the interface sends, one piece after the other, and every command the client
    // has written once it has read that piece.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QList<QByteArray>>>("written");

    const QByteArray state = "state on all";
    const QByteArray log = "log on all";
    const QByteArray release = "hold release";
    const QByteArray user = "username \"Auth\" \"vpnuser\"";
    const QByteArray password = "password \"Auth\" \"vpn-secret\"";
    const QByteArray stateOn = "SUCCESS: real-time state notification set to ON\r\n";
    const QByteArray logOn = "SUCCESS: real-time log notification set to ON\r\n";
    const QByteArray query = ">PASSWORD:Need 'Auth' username/password\r\n";
    // Traced: SUCCESS and the entry leave only "state on all" written, and END lets "log on all"
    // follow. The log's END lets the release go. The query then waits for the answer to the
    // release, and the password waits for the answer to the username.
    QTest::newRow("SUCCESS, the history, END")
        << QList<QByteArray>{stateOn, "1797444537,CONNECTING,,,,,,\r\n", "END\r\n", logOn,
                             "1797444537,I,started\r\n", "END\r\n",
                             // A query while the release is unanswered waits behind it.
                             query, "SUCCESS: hold release succeeded\r\n",
                             "SUCCESS: 'Auth' username entered, but not yet verified\r\n"}
        << QList<QList<QByteArray>>{{state},
                                    {state},
                                    {state, log},
                                    {state, log},
                                    {state, log},
                                    {state, log, release},
                                    {state, log, release},
                                    {state, log, release, user},
                                    {state, log, release, user, password}};
    // A command with a history is finished when both its END and its SUCCESS have come, in either
    // order. After the first piece the SUCCESS is still missing, so nothing new is written. In the
    // third piece the log's empty history ends before its SUCCESS.
    QTest::newRow("the history before its SUCCESS")
        << QList<QByteArray>{"1797444537,CONNECTING,,,,,,\r\nEND\r\n", stateOn, "END\r\n" + logOn}
        << QList<QList<QByteArray>>{{state}, {state, log}, {state, log, release}};
    // An ERROR finishes the command by itself. Waiting for an END as well would stall the client
    // for good, since a refused command prints no history.
    QTest::newRow("an ERROR ends a command that would print a history")
        << QList<QByteArray>{"ERROR: unknown command, enter 'help' for more options\r\n",
                             // A line after it is no history of the refused command.
                             "1797444537,I,not a history\r\n" + logOn + "END\r\n"}
        << QList<QList<QByteArray>>{{state, log}, {state, log, release}};
    // A hold announced during the login must not bring the release forward, and the word SUCCESS
    // without its colon is no reply. In the last piece a log message that reads END stands before
    // the real END.
    QTest::newRow("notifications and stray lines are no replies")
        << QList<QByteArray>{">HOLD:Waiting for hold release:0\r\n>INFO:x\r\nSUCCESS\r\n",
                             stateOn + ">STATE:1797444540,WAIT,,,,,,\r\n",
                             ">LOG:1797444540,I,END\r\nEND\r\n"}
        << QList<QList<QByteArray>>{{state}, {state}, {state, log}};
}

void TestManagement::sendsOneCommandAtATime() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QList<QByteArray>>, written);

    ManagementScript script;
    script.answerCommands = false;
    Rig s(script);
    // Set before the login, so that the query in the first row is answered without any further
    // call from the test.
    QVERIFY(s.client.setCredentials(QStringLiteral("vpnuser"), QStringLiteral("vpn-secret")));
    QVERIFY(s.server.listen());
    s.open();
    QTRY_COMPARE(s.server.commands(), QList<QByteArray>{"state on all"});
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The client has read the piece once it reports the marker behind it; what it
        // would write in answer is written by then, and reaches the server in a turn.
        const QByteArray marker = "marker " + QByteArray::number(i);
        // The marker is a live log line, which the client does not take for a reply; it can follow
        // any piece without changing what the client may send next.
        s.server.send(pieces[i] + ">LOG:1797444541,I," + marker + "\r\n");
        QTRY_VERIFY(s.events.list.contains("log " + marker));
        testhelpers::runQueued();
        // Compared at once and for the whole list: a command sent too early shows up as an extra
        // entry, and one held back too long is missing.
        QCOMPARE(s.server.commands(), written[i]);
    }
}

// The check of the peer must come before the login, because the password would otherwise go to
// whichever program holds the port or socket. The columns name the kind of connection, whether the
// expected process is the one that serves it, and whether the client may then log in.
void TestManagement::talksOnlyToTheExpectedProcess_data() {
    QTest::addColumn<bool>("unixSocket");
    // The process the client expects at the other end: this one (the scripted interface
    // runs here), or another.
    QTest::addColumn<bool>("expectsThisProcess");
    QTest::addColumn<bool>("talks");

#ifndef Q_OS_WIN
    // Both socket rows use the same server inside this process; only the process id handed to the
    // client differs.
    QTest::newRow("Unix socket, served by the expected process") << true << true << true;
    QTest::newRow("Unix socket, served by another process") << true << false << false;
    // Linux looks up no owner of a TCP connection: such a peer is never taken for ours.
    QTest::newRow("loopback port on Linux") << false << true << false;
    QTest::newRow("loopback port, served by another process") << false << false << false;
#else
    // Wine's TCP table lists no owner for the accepting end of a loopback connection, so a
    // listener of another process cannot be told apart there; a real Windows lists it.
    QTest::newRow("loopback port, served by the expected process") << false << true << true;
#endif
}

void TestManagement::talksOnlyToTheExpectedProcess() {
    QFETCH(bool, unixSocket);
    QFETCH(bool, expectsThisProcess);
    QFETCH(bool, talks);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Rig s;
    ManagementAddress where;
    if (unixSocket) {
        where.socketPath = dir.filePath(QStringLiteral("management.sock"));
        // The socket lies in a temporary directory of this test, so its path cannot clash with
        // that of another run.
        QVERIFY(s.server.listenLocal(where.socketPath));
    } else {
        QVERIFY(s.server.listen());
        where.port = s.server.port();
    }
    const qint64 self = QCoreApplication::applicationPid();
#ifndef Q_OS_WIN
    // Our parent: it runs, and it is not the process that listens.
    const qint64 other = qint64(::getppid());
#else
    // Any number other than our own will do here, since it only has to differ from the process
    // that listens.
    const qint64 other = self + 4;
#endif
    // The expected process id comes after the password, followed by the same retry and give-up
    // times as in Rig::open.
    s.client.open(where, "interface-secret", expectsThisProcess ? self : other, 10, 60000);

    if (talks) {
        QTRY_VERIFY(s.client.isReady());
        QTRY_COMPARE(s.server.commands(),
                     (QList<QByteArray>{"state on all", "log on all", "hold release"}));
        QCOMPARE(s.server.received().first(), QByteArray("interface-secret"));
        return;
    }
    // The list holds "closed" alone: the client must not announce itself ready and then withdraw
    // it.
    QTRY_COMPARE(s.events.list, QStringList{"closed"});
    const QString reason = s.events.reasons.first();
    // The reason names the process id that was expected, which makes a refusal in a user's log
    // traceable.
    QVERIFY2(reason.contains(QStringLiteral("not our OpenVPN")), qPrintable(reason));
    QVERIFY2(reason.contains(QString::number(expectsThisProcess ? self : other)),
             qPrintable(reason));
    // Not a byte of the password, no second try.
    QTRY_VERIFY(!s.server.hasClient());
    // Fifty milliseconds are five retry intervals of ten, enough for a second attempt to show in
    // the count of accepted connections below.
    QVERIFY(testhelpers::waitPastTimer(50));
    // The connection itself is accepted once, since the peer can only be looked up when it exists,
    // but nothing is written to it.
    QCOMPARE(s.server.received(), QList<QByteArray>{});
    QCOMPARE(s.server.connectionsAccepted(), 1);
    QVERIFY(!s.client.isReady());
}

// The server can turn down a password by prompting again, with or without an ERROR line before it.
// Both must lead to the same reason, so the client cannot rely on the ERROR.
void TestManagement::endsWhenTheLoginFails_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("errorLine");
    QTest::addColumn<bool>("dropAtOnce");
    QTest::addColumn<QString>("reason");

    const QString refused = QStringLiteral("refused the management interface's password");
    QTest::newRow("wrong password, prompted again")
        << QByteArray("wrong-secret") << false << false << refused;
    QTest::newRow("wrong password, ERROR and prompt")
        << QByteArray("wrong-secret") << true << false << refused;
    // The password is right in this row but never gets sent, so the reason must speak of the login
    // and not of a refusal.
    QTest::newRow("closed before the login")
        << QByteArray("interface-secret") << false << true << QString("before the login");
}

void TestManagement::endsWhenTheLoginFails() {
    QFETCH(QByteArray, password);
    QFETCH(bool, errorLine);
    QFETCH(bool, dropAtOnce);
    QFETCH(QString, reason);

    ManagementScript script;
    script.badPasswordError = errorLine;
    Rig s(script);
    // Drops the connection as soon as the server reports it, before the client can answer a
    // prompt.
    if (dropAtOnce)
        connect(&s.server, &ManagementServer::clientConnected, &s.server,
                &ManagementServer::dropClient);
    QVERIFY(s.server.listen());
    // The server keeps its script's password while the client is given the row's, which is how the
    // login comes to fail.
    s.open(password);

    QTRY_COMPARE(s.events.list, QStringList{"closed"});
    QVERIFY2(s.events.reasons.first().contains(reason), qPrintable(s.events.reasons.first()));
    // Reasons may be shown or logged, so they must not contain the password that was tried.
    QVERIFY(!s.events.reasons.first().contains(password));
    QVERIFY(!s.client.isReady());
    // The client went away after one try: another would be no better.
    QTRY_VERIFY(!s.server.hasClient());
    // One line received means that the second prompt was not answered with the same password
    // again. In the dropped case none arrives.
    QCOMPARE(s.server.received().size(), dropAtOnce ? 0 : 1);
    QCOMPARE(s.server.connectionsAccepted(), 1);
    QVERIFY(s.server.commands().isEmpty());
}

void TestManagement::answersTheCredentialsQuery_data() {
    QTest::addColumn<bool>("setFirst");

    QTest::newRow("set before the query") << true;
    QTest::newRow("set after the query") << false;
}

// The client holds the credentials and answers a query by itself. It emits its signal only when it
// has none to give, in which case the query stays open until setCredentials supplies them.
void TestManagement::answersTheCredentialsQuery() {
    QFETCH(bool, setFirst);

    Rig s;
    QVERIFY(loggedIn(s));
    // Both values contain a character that must be escaped, so the expected commands also show
    // that the client quotes what it sends.
    const QString user = QStringLiteral("u\"x");
    const QString secret = QStringLiteral("p\\w");
    const QList<QByteArray> answer{"username \"Auth\" \"u\\\"x\"", "password \"Auth\" \"p\\\\w\""};
    const QByteArray query = ">PASSWORD:Need 'Auth' username/password\r\n";

    if (setFirst) {
        QVERIFY(s.client.setCredentials(user, secret));
        s.server.send(query);
    } else {
        s.server.send(query);
        QTRY_COMPARE(s.events.list, QStringList{"credentials needed"});
        // Credentials that would break the command are refused and not kept.
        QVERIFY(!s.client.setCredentials(user, QStringLiteral("p\nsignal SIGTERM")));
        // A refused call must leave no trace: had either one been kept, the open query would have
        // been answered with it and the command list below would differ.
        QVERIFY(!s.client.setCredentials(QStringLiteral("u\r"), secret));
        QVERIFY(s.client.setCredentials(user, secret));
    }
    // The first three commands belong to the login, so the answer begins at index three.
    QTRY_COMPARE(s.server.commands().mid(3), answer);

    // OpenVPN forgets them at a restart and asks again: they go again, unasked.
    s.server.send(query);
    QTRY_COMPARE(s.server.commands().mid(3), answer + answer);
    // The second query adds no event in either case, because the credentials are kept after their
    // first use.
    QCOMPARE(s.events.list, setFirst ? QStringList{} : QStringList{"credentials needed"});
    QCOMPARE(s.server.early(), QList<QByteArray>{});
}

void TestManagement::reportsWhatOpenVpnSays_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    // What the client has reported once each piece has arrived.
    QTest::addColumn<QList<QStringList>>("after");

    // Each piece ends inside a line and carries a whole line before, which shows the
    // client has read that piece before the next goes out.
    QTest::newRow("state lines in pieces")
        << QList<QByteArray>{">LOG:1797444543,I,one\r\n>STA",
                             "TE:1797444545,CONNECTED,SUCCESS,10.8.0.2,127.0.0.1,1194,,\r\n"
                             ">LOG:1797444543,I,two\r\n>STATE:1797444546,RECONNECTING,ping-re",
                             "start,,,,,\r", "\n"}
        << QList<QStringList>{{"log one"},
                              {"log one", "state CONNECTED SUCCESS", "log two"},
                              {"log one", "state CONNECTED SUCCESS", "log two"},
                              {"log one", "state CONNECTED SUCCESS", "log two",
                               "state RECONNECTING ping-restart"}};
    // Neither the unknown notification, the malformed state nor the stray END leads to a signal.
    // The x's and the NULs form a single line of 400000 bytes, which is dropped, and the log line
    // after it must still be read.
    QTest::newRow("garbage, NULs and an endless line")
        << QList<QByteArray>{raw("garbage\r\n\0\0\0\r\n>NOPE\r\n>STATE:x\r\nEND\r\n") +
                                 QByteArray(200000, 'x'),
                             QByteArray(200000, '\0') + "\r\n>LOG:1797444543,I,still here\r\n"}
        << QList<QStringList>{{}, {"log still here"}};
    // Taking this line for a state would show a connection on the strength of a log text alone.
    QTest::newRow("a log line is never a state")
        << QList<QByteArray>{">LOG:1797444544,,MANAGEMENT: >STATE:1797444544,CONNECTED,SUCCESS,,,"
                             ",,\r\n"}
        << QList<QStringList>{{"log MANAGEMENT: >STATE:1797444544,CONNECTED,SUCCESS,,,,,"}};
    QTest::newRow("credentials refused")
        << QList<QByteArray>{">PASSWORD:Verification Failed: 'Auth'\r\n"}
        << QList<QStringList>{{"credentials refused"}};
    QTest::newRow("fatal")
        << QList<QByteArray>{">FATAL:Cannot open TUN/TAP dev /dev/net/tun: No such device\r\n"}
        << QList<QStringList>{{"fatal Cannot open TUN/TAP dev /dev/net/tun: No such device"}};
    // These queries give neither a signal nor a command. The log line behind them proves that they
    // were read, without which the row would pass before they arrived.
    QTest::newRow("queries that are not ours")
        << QList<QByteArray>{">PASSWORD:Need 'Private Key' password\r\n"
                             ">NEED-OK:Need 'token-insertion-request' confirmation\r\n"
                             ">LOG:1797444543,I,after\r\n"}
        << QList<QStringList>{{"log after"}};
    // The user's password is p\w"x, and the line holds it once as it is and once escaped as in a
    // command, with the interface password at the end. Each form is replaced, and the quotes
    // around the escaped one stay. Removing only the plain form would let the echo of a command
    // give the password away.
    QTest::newRow("secrets never leave")
        << QList<
               QByteArray>{">LOG:1797444543,D,echo: p\\w\"x, \"p\\\\w\\\"x\", interface-secret\r\n"
                           ">FATAL:p\\w\"x\r\n"}
        << QList<QStringList>{{"log echo: [removed], \"[removed]\", [removed]", "fatal [removed]"}};
}

void TestManagement::reportsWhatOpenVpnSays() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QStringList>, after);

    Rig s;
    // The reader of the last row needs this very password: the client can only remove secrets it
    // has been given. It is set before the login so that it is known from the first line on.
    QVERIFY(s.client.setCredentials(QStringLiteral("vpnuser"), QStringLiteral("p\\w\"x")));
    QVERIFY(loggedIn(s));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        s.server.send(pieces[i]);
        // Compares the full list so far, so an event from an earlier piece that is repeated or
        // withdrawn fails as well.
        QTRY_COMPARE(s.events.list, after[i]);
    }
    // Nothing we did not ask for went out.
    QCOMPARE(s.server.commands().size(), 3);
    // Still there: a state goes through.
    s.server.sendLine(">STATE:1797444550,WAIT,,,,,,");
    QTRY_COMPARE(s.events.list, after.last() + QStringList{"state WAIT"});
}

// A signal is sent only while the client is ready, and only when its name is well formed. Those
// that pass are queued like other commands and keep their order.
void TestManagement::sendsSignalsOnceReady() {
    ManagementScript script;
    script.logHistory = {"1797444537,I,started"};
    Rig s(script);
    QVERIFY(s.server.listen());
    s.open();
    // Not yet logged in: nothing to send it over.
    s.client.sendSignal("SIGTERM");
    QTRY_VERIFY(s.events.list.contains("history log started"));
    // Not a signal's name: it could smuggle in a command.
    s.client.sendSignal("SIGTERM\nhold");
    // An empty name would give a command without its argument, so it is dropped like the malformed
    // one above.
    s.client.sendSignal("");
    // Two signals in a row without waiting: the second must wait for the answer to the first, and
    // the list below fixes their order.
    s.client.sendSignal("SIGUSR1");
    s.client.sendSignal("SIGTERM");

    // The scripted server answers SIGTERM with the log line and the state expected below and then
    // closes the connection, so the first reason marks the end of the exchange.
    QTRY_VERIFY(!s.events.reasons.isEmpty());
    QCOMPARE(s.server.commands(), (QList<QByteArray>{"state on all", "log on all", "hold release",
                                                     "signal SIGUSR1", "signal SIGTERM"}));
    // Skips "ready" and the one history line. There is no state between them, because this script
    // has an empty state history.
    QCOMPARE(s.events.list.mid(2), (QStringList{"log SIGTERM[hard,] received, process exiting",
                                                "state EXITING SIGTERM", "closed"}));
    QCOMPARE(s.server.early(), QList<QByteArray>{});
}

void TestManagement::reportsTheEndOnce() {
    Rig s;
    QVERIFY(loggedIn(s));
    // The last words before the close are read.
    s.server.sendLine(">STATE:1797444547,EXITING,SIGTERM,,,,,");
    // Follows the state line without a pause, so the data and the end of the connection may reach
    // the client together. It must read what is left before it reports the end.
    s.server.dropClient();
    QTRY_COMPARE(s.events.list, (QStringList{"state EXITING SIGTERM", "closed"}));
    QVERIFY(!s.client.isReady());
    QVERIFY(!s.events.reasons.first().contains("interface-secret"));
    // The socket's error and its end come one after the other: still one report.
    testhelpers::runQueued();
    // Asked again after the queued events have run, since a second report would come through the
    // event loop and not within the first.
    QCOMPARE(s.events.list.count("closed"), 1);
    // Nothing left to send to.
    s.client.sendSignal("SIGTERM");
    // A signal sent after the end must not make the client connect again.
    QCOMPARE(s.server.connectionsAccepted(), 1);
}

void TestManagement::closeIsSilent_data() {
    QTest::addColumn<bool>("listening");

    QTest::newRow("logged in") << true;
    QTest::newRow("while waiting for the interface") << false;
}

// A close the caller asked for is no news to the caller, so no "closed" follows. The second row
// closes while retries are still due, and both the retry and the give-up timer must stop with it.
void TestManagement::closeIsSilent() {
    QFETCH(bool, listening);

    Rig s;
    if (listening) {
        QVERIFY(loggedIn(s));
        s.client.close();
        QVERIFY(!s.client.isReady());
        QTRY_VERIFY(!s.server.hasClient());
    } else {
        // Nobody listens on this port. The client would retry every 5 milliseconds and give up
        // after 50, and the wait of 200 below covers both.
        s.client.open(ManagementServer::freePort(), "interface-secret", 5, 50);
        s.client.close();
    }
    // Past the give-up time and any retry of the first open.
    QVERIFY(testhelpers::waitPastTimer(200));
    // The list was empty before the close in both rows, since loggedIn clears it, so any entry
    // here comes from the close.
    QVERIFY(s.events.list.isEmpty());
}

void TestManagement::retriesUntilTheInterfaceListens() {
    const quint16 port = ManagementServer::freePort();
    QVERIFY(port != 0);
    Rig s;
    // Giving up is set to ten minutes, far beyond the test's own wait, so that only a successful
    // retry can end it.
    s.client.open(port, "interface-secret", 10, 600000);
    // OpenVPN opens its interface a while after its start.
    QTimer::singleShot(100, &s.server, [&s, port] { QVERIFY(s.server.listen(port)); });
    QTRY_VERIFY(s.client.isReady());
    // Attempts made before the server listened were refused by the system and are not counted. The
    // client must also stop retrying once it is connected.
    QCOMPARE(s.server.connectionsAccepted(), 1);
    // Failed attempts are not reported one by one; the caller hears only of the result.
    QCOMPARE(s.events.list, QStringList{"ready"});
}

void TestManagement::givesUpWhenNobodyListens() {
    const quint16 port = ManagementServer::freePort();
    QVERIFY(port != 0);
    Rig s;
    s.client.open(port, "interface-secret", 10, 150);
    QTRY_COMPARE(s.events.list, QStringList{"closed"});
    // The port in the reason tells which interface could not be reached.
    QVERIFY(s.events.reasons.first().contains(QString::number(port)));
    QVERIFY(!s.events.reasons.first().contains("interface-secret"));
    // It stopped trying: a server that comes now sees nobody.
    QVERIFY(s.server.listen(port));
    // Ten retry intervals pass, so a retry timer left running would connect to the new server and
    // be counted.
    QVERIFY(testhelpers::waitPastTimer(100));
    QCOMPARE(s.server.connectionsAccepted(), 0);
    QCOMPARE(s.events.list, QStringList{"closed"});
}

// The real OpenVPN program (on Windows the tests' openvpn.exe, under Wine there) waiting in
// --management-hold: its Windows read loop loses a command that follows a history listing
// at once, so the hold is released, and OpenVPN goes on, only when each command waits for
// the answer to the one before. It tries a peer on the discard port, which never answers.
void TestManagement::releasesTheRealOpenVpnsHold() {
#ifdef Q_OS_WIN
    const QString program =
        QStringLiteral(TOLVARA_BINARY_DIR "/install-test/Tolvara/data/bin/openvpn.exe");
#else
    const QString program = QStringLiteral("/usr/sbin/openvpn");
#endif
    // A missing program skips the test instead of failing it, so the suite also runs on machines
    // without OpenVPN.
    if (!QFileInfo(program).isExecutable())
        QSKIP(qPrintable(program + QStringLiteral(" is not here")));
    const quint16 port = ManagementServer::freePort();
    QTemporaryDir dir;
    QProcess openvpn;
    // The list stops in the middle of the --management option: its password source is appended
    // below and must come directly after the port, before any other option.
    QStringList args{"--dev", "null",         "--remote",  "127.0.0.1",
                     "9",     "udp",          "--nobind",  "--verb",
                     "3",     "--management", "127.0.0.1", QString::number(port)};
#ifdef Q_OS_WIN
    // The one line of its standard input, as the service gives it.
    args << "stdin";
#else
    // Linux reads "stdin" only from a terminal.
    const QString passwordFile = dir.filePath(QStringLiteral("pw"));
    QFile file(passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("interface-secret\n") > 0);
    // Closing writes the buffered line out. Without it OpenVPN could start with an empty password
    // file.
    file.close();
    args << passwordFile;
#endif
    args << "--management-hold";
    // Errors and normal output end up in one stream, so the readAll calls in the failure messages
    // show both.
    openvpn.setProcessChannelMode(QProcess::MergedChannels);
    openvpn.start(program, args);
    QVERIFY(openvpn.waitForStarted());
    // The QVERIFY macros return from the function on failure, so the process is ended by a guard
    // and not by a last line. The guard is declared after the process and thus runs before it is
    // destroyed; waiting keeps QProcess from being destroyed while its program still runs.
    auto end = qScopeGuard([&openvpn] {
        openvpn.kill();
        openvpn.waitForFinished();
    });
#ifdef Q_OS_WIN
    openvpn.write("interface-secret\n");
    // OpenVPN reads one line; closing the channel delivers the end of input behind it.
    openvpn.closeWriteChannel();
#endif
    OpenVpnManagement client;
    Events events(&client);
    // Wine starts a program slowly.
    client.open(ManagementAddress{port, {}}, "interface-secret", 0, 50, 60000);
    // Stops waiting as soon as the process has ended, so a program that fails at its start does
    // not cost the full minute. The line below then tells the two outcomes apart and shows what
    // the program wrote.
    QTRY_VERIFY2_WITH_TIMEOUT(client.isReady() || openvpn.state() == QProcess::NotRunning,
                              qPrintable(events.reasons.join(u'\n')), 60000);
    QVERIFY2(client.isReady(), openvpn.readAll().constData());
    // Released, it leaves the hold: a state as it happens (not one of the history).
    QTRY_VERIFY2_WITH_TIMEOUT(
        events.list.filter(QRegularExpression(QStringLiteral("^state "))).size() > 0,
        qPrintable(events.list.join(u'\n') + QString::fromLocal8Bit(openvpn.readAll())), 60000);
    // Checked after the hold is left, so that a second login or a repeated announcement would have
    // been recorded by now.
    QCOMPARE(events.list.count("ready"), 1);
    // Ends the program through the interface instead of killing it, which also tests the signal
    // command against a real OpenVPN. The guard then finds the process already gone.
    client.sendSignal("SIGTERM");
    QTRY_COMPARE_WITH_TIMEOUT(openvpn.state(), QProcess::NotRunning, 60000);
    QVERIFY2(events.list.contains("state EXITING SIGTERM"), qPrintable(events.list.join(u'\n')));
}

// Each row names the signal in whose handler the client is deleted, except the last, which deletes
// it between two attempts to connect.
void TestManagement::survivesDeletionFromItsSignals_data() {
    QTest::addColumn<QString>("when");

    QTest::newRow("ready") << QString("ready");
    QTest::newRow("history state") << QString("history state");
    // The history has two log lines. Deletion at the first leaves the second unread in the
    // client's buffer, which the client must not touch any more.
    QTest::newRow("log line amid a read") << QString("log");
    QTest::newRow("credentials needed") << QString("credentials");
    QTest::newRow("closed") << QString("closed");
    QTest::newRow("while retrying") << QString("retrying");
}

// A caller may delete the client from within a slot. After each signal the client must therefore
// notice that it is gone before it uses its own members again; a mistake shows as a crash, not as
// a failed comparison.
void TestManagement::survivesDeletionFromItsSignals() {
    QFETCH(QString, when);

    ManagementScript script;
    script.stateHistory = {"1797444537,CONNECTING,,,,,,"};
    script.logHistory = {"1797444537,I,first", "1797444537,I,second"};
    ManagementServer server(script);
    // The guarded pointer turns null when the object is destroyed, which lets the test wait for
    // the deletion without touching the client.
    QPointer<OpenVpnManagement> client = new OpenVpnManagement;
    // Deletes at once and not through deleteLater, so the destructor runs while the client is
    // still inside its own emit. That is the case under test.
    const auto deleteIt = [&client] { delete client; };
    if (when == "ready")
        connect(client, &OpenVpnManagement::ready, client, deleteIt);
    else if (when == "history state")
        connect(client, &OpenVpnManagement::stateReported, client, deleteIt);
    else if (when == "log")
        connect(client, &OpenVpnManagement::logLine, client, deleteIt);
    else if (when == "credentials")
        connect(client, &OpenVpnManagement::credentialsNeeded, client, deleteIt);
    else if (when == "closed")
        connect(client, &OpenVpnManagement::closed, client, deleteIt);

    if (when == "retrying") {
        // The free port has no listener, so the client keeps retrying at intervals of one
        // millisecond.
        client->open(ManagementServer::freePort(), "interface-secret", 1, 600000);
        // Lets the event loop run once, so the first attempt is under way when the client is
        // deleted. This row compares nothing; it passes if the deletion does no harm.
        QTest::qWait(0);
        delete client;
        return;
    }
    QVERIFY(server.listen());
    client->open(server.port(), "interface-secret", 10, 600000);
    if (when == "credentials") {
        // Waits for the end of the login, because a query sent earlier could arrive while the
        // histories are still being read.
        QTRY_COMPARE(server.count("hold release"), 1);
        // The log line behind the query arrives in the same write, so there is still input left
        // when the handler deletes the client.
        server.sendLine(">PASSWORD:Need 'Auth' username/password\r\n>LOG:1,I,more");
    } else if (when == "closed") {
        QTRY_COMPARE(server.count("hold release"), 1);
        // The state gives the client something to read just before the end, as at a real exit of
        // OpenVPN.
        server.sendLine(">STATE:1797444547,EXITING,SIGTERM,,,,,");
        server.dropClient();
    }
    // Becomes true only when the chosen signal was emitted, so a row whose signal never comes
    // fails here.
    QTRY_VERIFY(client.isNull());
    // Its connection went with it.
    QTRY_VERIFY(!server.hasClient());
}

// Runs under a QCoreApplication, without a display; the sockets, timers and processes used here
// need only its event loop.
QTEST_GUILESS_MAIN(TestManagement)
#include "test_management.moc"
