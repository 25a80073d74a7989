#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class QIODevice;
class QLocalSocket;
class QTcpSocket;

// Where OpenVPN's management interface listens: a Unix socket (Linux: in the user's private
// folder, which no other account can open), else a port on 127.0.0.1 (Windows).
struct ManagementAddress {
    quint16 port = 0;
    QString socketPath;
    // For the connection log.
    QString describe() const;
};

// One line of OpenVPN's management interface as we read it.
struct ManagementMessage {
    enum class Kind {
        PasswordPrompt,     // "ENTER PASSWORD:" (no line end): the interface wants its password
        Success,            // "SUCCESS: ..."
        Error,              // "ERROR: ..."
        State,              // ">STATE:" or a line of "state on all"'s history
        Log,                // ">LOG:" or a line of "log on all"'s history
        Hold,               // ">HOLD:"
        NeedCredentials,    // ">PASSWORD:Need 'Auth' username/password"
        CredentialsRefused, // ">PASSWORD:Verification Failed: 'Auth'"
        Fatal,              // ">FATAL:"
        Info,               // ">INFO:" and any other notification we do not act on
        EndOfHistory,       // "END"
        Other,              // anything else: answers to commands we did not send, garbage
    };
    Kind kind = Kind::Other;
    // State: the state's name ("CONNECTED", "RECONNECTING", "EXITING", ...).
    QString name;
    // State: the description ("SUCCESS", "ERROR", the signal's reason); Log: the message;
    // Success, Error, Fatal, Info, Other: the rest of the line.
    QString text;
    // State, Log: OpenVPN's time stamp (seconds since 1970); 0 where the line has none.
    qint64 time = 0;
    // State, Log: a line of the history that "state on all" / "log on all" returned, not a
    // change that happened now.
    bool history = false;
};

// Cuts the management interface's byte stream into messages. Lines end in CR LF (a bare
// LF is accepted); the password prompt comes without a line end. Lines that are not
// notifications belong to the history block of "state on all" or "log on all" while one
// is open (the caller says which it asked for), up to its "END".
class ManagementReader {
public:
    enum class History { None, State, Log };
    // The next block of non-notification lines, up to END, is this command's history.
    void expectHistory(History which);
    QList<ManagementMessage> feed(const QByteArray& bytes);
    // The command expected to print a history failed: no END will come for it.
    void forgetExpectedHistory();

private:
    ManagementMessage parse(const QByteArray& line);
    QByteArray m_tail;
    QList<History> m_pendingHistory;
    // The line now arriving grew past the limit: its bytes are dropped up to its end.
    bool m_dropping = false;
};

// The form in which a user name or password goes into a management command: in double
// quotes, with backslash and double quote escaped by a backslash. Nothing when the text
// holds a line break or a NUL, which would end the command early and let the rest of the
// text be read as a command of its own.
std::optional<QByteArray> managementQuoted(const QString& text);

// The client side of OpenVPN's management interface: checks that the other end of the
// connection is the OpenVPN it expects, logs in with the interface's password (where it has
// one), turns on state and log reports (with their history), releases every hold, answers
// the credentials query, and sends signals. It neither starts nor ends OpenVPN; the tunnel
// owner does.
//
// Commands go one at a time: the next is written only once the previous one's SUCCESS: or
// ERROR: (and, for one that prints a history, its END) has been read. OpenVPN's Windows
// read loop, while it waits in --management-hold, reads a command that follows a history
// listing too early, drops it and runs the first one twice; the hold would then never be
// released.
class OpenVpnManagement : public QObject {
    Q_OBJECT
public:
    explicit OpenVpnManagement(QObject* parent = nullptr);
    ~OpenVpnManagement() override;

    // Connects to the interface, trying again every retryMs while nothing listens there yet
    // (OpenVPN opens the interface shortly after its start), for at most giveUpMs. Before
    // a byte is read or written, the connection's other end must be process peerPid (see
    // TunnelProcess::connectionPeerIs): anyone else who listens there first (another
    // account's program on the loopback port) ends the connection with closed(). peerPid 0
    // checks nothing; the tunnel always names its OpenVPN.
    void open(const ManagementAddress& where, const QByteArray& password, qint64 peerPid,
              int retryMs, int giveUpMs);
    void open(quint16 port, const QByteArray& password, int retryMs, int giveUpMs) {
        open(ManagementAddress{port, {}}, password, 0, retryMs, giveUpMs);
    }
    // Drops the connection without a word to OpenVPN; no signal follows.
    void close();
    bool isReady() const { return m_ready; }

    // Remembered for the run of this connection and sent at every credentials query (OpenVPN
    // asks again after each restart, as --auth-nocache makes it forget). False, and
    // nothing kept, when either cannot be sent safely (see managementQuoted).
    bool setCredentials(const QString& username, const QString& password);
    // OpenVPN says its interface listens now: try at once instead of at the next retry.
    void listening();
    // Reads what OpenVPN wrote and we have not yet read, now: its process has ended, and
    // its last words (a fatal error, a refused password) must come before that end.
    void readPending();
    // "signal SIGTERM" and the like. Ignored until ready.
    void sendSignal(const QByteArray& name);

Q_SIGNALS:
    // Logged in; state and log reports and the release of the hold are on their way.
    void ready();
    // A state: from the history (history set, only the latest line of it) or as it
    // happened.
    void stateReported(const QString& name, const QString& description, bool history);
    // One line of OpenVPN's log, its message only.
    void logLine(const QString& message, bool history);
    // OpenVPN asked for the credentials and none were set; it waits.
    void credentialsNeeded();
    // The server refused the user name or password.
    void credentialsRefused();
    // A ">FATAL:" notification.
    void fatal(const QString& message);
    // The connection ended or could not be made: OpenVPN went away, refused our password,
    // was not the process at the other end (reason says so), or never listened within
    // giveUpMs. Not emitted after close().
    void closed(const QString& reason);

private:
    void tryConnect();
    void dropConnection();
    qintptr descriptor() const;
    void onConnected();
    void onSocketError();
    void onDisconnected();
    void onReadyRead();
    void lost();
    void handle(const ManagementMessage& message);
    void logIn();
    void answerCredentialsQuery();
    // Queues a command; history: it prints one, up to END, after its SUCCESS.
    void command(const QByteArray& line,
                 ManagementReader::History history = ManagementReader::History::None);
    void sendNext();
    // The command in flight got its reply (and its history's END, where it has one).
    void replied(bool success);
    void send(const QByteArray& line);
    void dropSocket();
    void finish(const QString& reason);
    QString withoutSecrets(QString text) const;

    // One of the two, and m_socket is that one.
    QTcpSocket* m_tcp = nullptr;
    QLocalSocket* m_local = nullptr;
    QIODevice* m_socket = nullptr;
    ManagementReader m_reader;
    ManagementAddress m_where;
    qint64 m_peerPid = 0;
    QByteArray m_password;
    int m_retryMs = 0;
    QTimer m_retry;
    QTimer m_giveUp;
    // Between open() and the end of that connection (closed, or close()).
    bool m_active = false;
    bool m_connected = false;
    bool m_passwordSent = false;
    bool m_ready = false;
    bool m_loggedIn = false;
    // Counts the connections dropped, so a loop over one read's messages notices that a
    // signal's receiver closed or reopened us.
    quint64 m_generation = 0;
    // Our "hold release" of the login is unanswered: the hold OpenVPN announced before it
    // read the command needs no second one.
    bool m_releasePending = false;
    // Quoted, as they go into the commands.
    std::optional<QByteArray> m_username;
    std::optional<QByteArray> m_secret;
    // As given, to keep it out of what we report should OpenVPN ever echo it.
    QString m_plainSecret;
    bool m_credentialsWanted = false;
    struct Command {
        QByteArray line;
        ManagementReader::History history = ManagementReader::History::None;
    };
    // Not yet written, in order.
    QList<Command> m_queue;
    // Written and not yet fully answered.
    struct InFlight {
        ManagementReader::History history = ManagementReader::History::None;
        bool releasesHold = false;
        bool answered = false;
        bool historyEnded = false;
    };
    std::optional<InFlight> m_inFlight;
    // The latest line of "state on all"'s history, reported at its END.
    std::optional<ManagementMessage> m_lastHistoryState;
    // A state reported as it happened makes the rest of the history's states stale.
    bool m_historySuperseded = false;
};
