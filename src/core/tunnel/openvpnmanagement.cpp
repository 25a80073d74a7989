#include "openvpnmanagement.h"

#include "platform/tunnelprocess.h"

#include <QHostAddress>
#include <QLocalSocket>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace {

// OpenVPN asks for the interface's password with this and no line end.
constexpr QByteArrayView kPrompt = "ENTER PASSWORD:";
// Longer lines are not OpenVPN's (its own log lines stay far below); holding on to them
// would let whatever writes to the port grow our memory without bound.
constexpr qsizetype kMaxLine = 64 * 1024;

QString text(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

// The time stamp that leads a state or log line, and what follows its comma.
std::optional<std::pair<qint64, QByteArrayView>> stamped(QByteArrayView fields) {
    const qsizetype first = fields.indexOf(',');
    if (first < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 time = fields.first(first).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::pair{time, fields.sliced(first + 1)};
}

// "time,NAME,description,..." as "state" prints it, after ">STATE:" in real time.
std::optional<ManagementMessage> stateFrom(QByteArrayView fields, bool history) {
    const auto line = stamped(fields);
    if (!line)
        return std::nullopt;
    const auto [time, rest] = *line;
    const qsizetype second = rest.indexOf(',');
    const QByteArrayView name = second < 0 ? rest : rest.first(second);
    if (name.isEmpty())
        return std::nullopt;
    QByteArrayView description;
    if (second >= 0) {
        description = rest.sliced(second + 1);
        const qsizetype third = description.indexOf(',');
        if (third >= 0)
            description = description.first(third);
    }
    ManagementMessage message;
    message.kind = ManagementMessage::Kind::State;
    message.name = text(name);
    message.text = text(description);
    message.time = time;
    message.history = history;
    return message;
}

// "time,flags,message" as "log" prints it; the message may hold commas of its own.
std::optional<ManagementMessage> logFrom(QByteArrayView fields, bool history) {
    const auto line = stamped(fields);
    if (!line)
        return std::nullopt;
    const auto [time, rest] = *line;
    const qsizetype second = rest.indexOf(',');
    if (second < 0)
        return std::nullopt;
    ManagementMessage message;
    message.kind = ManagementMessage::Kind::Log;
    message.text = text(rest.sliced(second + 1));
    message.time = time;
    message.history = history;
    return message;
}

ManagementMessage plain(ManagementMessage::Kind kind, QByteArrayView rest) {
    ManagementMessage message;
    message.kind = kind;
    message.text = text(rest.trimmed());
    return message;
}

ManagementMessage notification(QByteArrayView line) {
    using Kind = ManagementMessage::Kind;
    const QByteArrayView body = line.sliced(1);
    const qsizetype colon = body.indexOf(':');
    if (colon < 0)
        return plain(Kind::Info, body);
    const QByteArrayView type = body.first(colon);
    const QByteArrayView rest = body.sliced(colon + 1);
    if (type == "STATE")
        return stateFrom(rest, false).value_or(plain(Kind::Info, body));
    if (type == "LOG")
        return logFrom(rest, false).value_or(plain(Kind::Info, body));
    if (type == "HOLD")
        return plain(Kind::Hold, rest);
    if (type == "FATAL")
        return plain(Kind::Fatal, rest);
    if (type == "INFO")
        return plain(Kind::Info, rest);
    if (type == "PASSWORD") {
        // A static challenge adds " SC:..." to the query, a server's reason
        // " ['...']" to the refusal.
        if (rest.startsWith("Need 'Auth' username/password"))
            return plain(Kind::NeedCredentials, rest);
        if (rest.startsWith("Verification Failed: 'Auth'"))
            return plain(Kind::CredentialsRefused, rest);
        // Private key passwords, auth tokens: not ours to answer.
        return plain(Kind::Info, body);
    }
    return plain(Kind::Info, body);
}

void wipe(QByteArray& bytes) {
    bytes.fill('\0');
    bytes.clear();
}

void wipe(std::optional<QByteArray>& bytes) {
    if (bytes)
        wipe(*bytes);
    bytes.reset();
}

// Signal names are words of capitals and digits; anything else could carry a second
// command.
bool isSignalName(const QByteArray& name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

QString notOpened(const ManagementAddress& where) {
    return QStringLiteral("OpenVPN's management interface did not open %1 in time")
        .arg(where.describe());
}

QString refusedPassword() {
    return QStringLiteral("OpenVPN refused the management interface's password");
}

bool holdsLineBreakOrNul(QByteArrayView bytes) {
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

} // namespace

QString ManagementAddress::describe() const {
    if (!socketPath.isEmpty())
        return QStringLiteral("at %1").arg(socketPath);
    return QStringLiteral("on port %1").arg(port);
}

void ManagementReader::expectHistory(History which) {
    m_pendingHistory.append(which);
}

void ManagementReader::forgetExpectedHistory() {
    if (!m_pendingHistory.isEmpty())
        m_pendingHistory.removeFirst();
}

QList<ManagementMessage> ManagementReader::feed(const QByteArray& bytes) {
    QList<ManagementMessage> messages;
    m_tail += bytes;
    qsizetype at = 0;
    while (at < m_tail.size()) {
        const QByteArrayView rest = QByteArrayView(m_tail).sliced(at);
        if (!m_dropping && rest.startsWith(kPrompt)) {
            ManagementMessage prompt;
            prompt.kind = ManagementMessage::Kind::PasswordPrompt;
            messages.append(prompt);
            at += kPrompt.size();
            continue;
        }
        const qsizetype end = rest.indexOf('\n');
        if (end < 0)
            break;
        at += end + 1;
        if (std::exchange(m_dropping, false) || end > kMaxLine)
            continue;
        QByteArrayView line = rest.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            messages.append(parse(line.toByteArray()));
    }
    m_tail.remove(0, at);
    // An unfinished line held at the limit is dropped, with whatever of it is still to
    // come: the same line fed whole would be dropped too.
    if (m_tail.size() > kMaxLine)
        m_dropping = true;
    if (m_dropping)
        m_tail.clear();
    return messages;
}

ManagementMessage ManagementReader::parse(const QByteArray& line) {
    using Kind = ManagementMessage::Kind;
    if (line.startsWith('>'))
        return notification(line);
    if (line.startsWith("SUCCESS:"))
        return plain(Kind::Success, QByteArrayView(line).sliced(8));
    if (line.startsWith("ERROR:"))
        return plain(Kind::Error, QByteArrayView(line).sliced(6));
    if (line == "END") {
        if (!m_pendingHistory.isEmpty())
            m_pendingHistory.removeFirst();
        ManagementMessage end;
        end.kind = Kind::EndOfHistory;
        return end;
    }
    if (!m_pendingHistory.isEmpty()) {
        std::optional<ManagementMessage> entry;
        if (m_pendingHistory.first() == History::State)
            entry = stateFrom(line, true);
        else if (m_pendingHistory.first() == History::Log)
            entry = logFrom(line, true);
        if (entry)
            return *entry;
    }
    return plain(Kind::Other, line);
}

std::optional<QByteArray> managementQuoted(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (holdsLineBreakOrNul(bytes))
        return std::nullopt;
    QByteArray quoted;
    quoted.reserve(bytes.size() + 8);
    quoted += '"';
    for (const char c : bytes) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

OpenVpnManagement::OpenVpnManagement(QObject* parent) : QObject(parent) {
    m_retry.setSingleShot(true);
    m_giveUp.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &OpenVpnManagement::tryConnect);
    connect(&m_giveUp, &QTimer::timeout, this, [this] {
        if (!m_connected)
            finish(notOpened(m_where));
    });
}

OpenVpnManagement::~OpenVpnManagement() {
    dropSocket();
    wipe(m_password);
    wipe(m_username);
    wipe(m_secret);
}

void OpenVpnManagement::open(const ManagementAddress& where, const QByteArray& password,
                             qint64 peerPid, int retryMs, int giveUpMs) {
    dropSocket();
    m_where = where;
    m_peerPid = peerPid;
    wipe(m_password);
    m_password = password;
    m_retryMs = std::max(0, retryMs);
    m_reader = ManagementReader();
    m_active = true;
    m_giveUp.start(std::max(0, giveUpMs));
    tryConnect();
}

void OpenVpnManagement::close() {
    dropSocket();
}

bool OpenVpnManagement::setCredentials(const QString& username, const QString& password) {
    wipe(m_username);
    wipe(m_secret);
    m_plainSecret.fill(QChar(0));
    m_plainSecret.clear();
    std::optional<QByteArray> user = managementQuoted(username);
    std::optional<QByteArray> secret = managementQuoted(password);
    if (!user || !secret) {
        wipe(user);
        wipe(secret);
        return false;
    }
    m_username = std::move(user);
    m_secret = std::move(secret);
    m_plainSecret = password;
    if (m_credentialsWanted && m_ready)
        answerCredentialsQuery();
    return true;
}

void OpenVpnManagement::sendSignal(const QByteArray& name) {
    if (m_ready && isSignalName(name))
        command("signal " + name);
}

void OpenVpnManagement::readPending() {
    // A zero wait only collects what the system already holds for us.
    if (m_socket && m_connected && m_socket->waitForReadyRead(0) == false)
        onReadyRead();
}

void OpenVpnManagement::listening() {
    if (m_active && !m_connected && m_retry.isActive()) {
        m_retry.stop();
        tryConnect();
    }
}

void OpenVpnManagement::tryConnect() {
    if (!m_active)
        return;
    dropConnection();
    // Without a parent: a receiver of our signals may delete us while the socket is
    // still inside its own signal, so it always goes by deleteLater.
    if (!m_where.socketPath.isEmpty()) {
        m_local = new QLocalSocket;
        m_socket = m_local;
        connect(m_local, &QLocalSocket::connected, this, &OpenVpnManagement::onConnected);
        connect(m_local, &QLocalSocket::readyRead, this, &OpenVpnManagement::onReadyRead);
        connect(m_local, &QLocalSocket::errorOccurred, this, &OpenVpnManagement::onSocketError);
        connect(m_local, &QLocalSocket::disconnected, this, &OpenVpnManagement::onDisconnected);
        m_local->connectToServer(m_where.socketPath);
        return;
    }
    m_tcp = new QTcpSocket;
    m_socket = m_tcp;
    connect(m_tcp, &QTcpSocket::connected, this, &OpenVpnManagement::onConnected);
    connect(m_tcp, &QTcpSocket::readyRead, this, &OpenVpnManagement::onReadyRead);
    connect(m_tcp, &QTcpSocket::errorOccurred, this, &OpenVpnManagement::onSocketError);
    connect(m_tcp, &QTcpSocket::disconnected, this, &OpenVpnManagement::onDisconnected);
    m_tcp->connectToHost(QHostAddress(QHostAddress::LocalHost), m_where.port);
}

void OpenVpnManagement::dropConnection() {
    m_socket = nullptr;
    if (QTcpSocket* tcp = std::exchange(m_tcp, nullptr)) {
        tcp->disconnect(this);
        tcp->abort();
        tcp->deleteLater();
    }
    if (QLocalSocket* local = std::exchange(m_local, nullptr)) {
        local->disconnect(this);
        local->abort();
        local->deleteLater();
    }
}

qintptr OpenVpnManagement::descriptor() const {
    if (m_tcp)
        return m_tcp->socketDescriptor();
    if (m_local)
        return m_local->socketDescriptor();
    return -1;
}

void OpenVpnManagement::onConnected() {
    m_connected = true;
    m_giveUp.stop();
    m_retry.stop();
    // Whoever listens first gets the connection: on a loopback port that may be another
    // account's program. Nothing is read from or said to a peer that is not our OpenVPN.
    if (m_peerPid != 0 && !TunnelProcess::connectionPeerIs(descriptor(), m_peerPid)) {
        finish(QStringLiteral("the other end of the management connection %1 is not our OpenVPN "
                              "(process %2); nothing was sent")
                   .arg(m_where.describe())
                   .arg(m_peerPid));
        return;
    }
    // What arrived before the check is read now.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &OpenVpnManagement::onReadyRead, Qt::QueuedConnection);
    // Without a password OpenVPN does not prompt: we are in at once.
    if (m_password.isEmpty())
        logIn();
}

void OpenVpnManagement::onSocketError() {
    if (!m_socket)
        return;
    if (m_connected) {
        lost();
        return;
    }
    // Nothing listens yet (or the attempt failed otherwise): OpenVPN may still be starting.
    if (m_giveUp.isActive())
        m_retry.start(m_retryMs);
    else
        finish(notOpened(m_where));
}

void OpenVpnManagement::onDisconnected() {
    if (m_socket && m_connected)
        lost();
}

void OpenVpnManagement::lost() {
    const QPointer<OpenVpnManagement> self(this);
    const quint64 generation = m_generation;
    // What OpenVPN wrote before it went (its last states, a refusal) still counts.
    onReadyRead();
    if (!self || generation != m_generation)
        return;
    finish(m_loggedIn ? QStringLiteral("OpenVPN closed its management interface")
                      : QStringLiteral("OpenVPN closed its management interface before the login"));
}

void OpenVpnManagement::onReadyRead() {
    if (!m_socket)
        return;
    const QPointer<OpenVpnManagement> self(this);
    const quint64 generation = m_generation;
    // A connection that failed the peer check has been dropped before it could be read.
    if (!m_connected)
        return;
    const QList<ManagementMessage> messages = m_reader.feed(m_socket->readAll());
    if (m_tcp)
        acknowledgeAtOnce(m_tcp->socketDescriptor());
    for (const ManagementMessage& message : messages) {
        handle(message);
        // A receiver of what we emitted may have closed, reopened or deleted us.
        if (!self || generation != m_generation)
            return;
    }
}

void OpenVpnManagement::handle(const ManagementMessage& message) {
    using Kind = ManagementMessage::Kind;
    switch (message.kind) {
    case Kind::PasswordPrompt:
        if (m_loggedIn)
            return;
        // OpenVPN 2.6 answers a wrong password with the prompt alone (some builds print
        // an ERROR first), and lets the client try twice more: ours would not change.
        if (m_passwordSent) {
            finish(refusedPassword());
            return;
        }
        // A line break would end the password early and turn its rest into a command.
        if (m_password.isEmpty() || holdsLineBreakOrNul(m_password)) {
            finish(QStringLiteral("OpenVPN's management interface wants a password we "
                                  "cannot give"));
            return;
        }
        m_passwordSent = true;
        send(m_password);
        return;
    case Kind::Success:
        if (!m_loggedIn) {
            if (message.text.startsWith(QLatin1String("password is correct")))
                logIn();
        } else {
            replied(true);
        }
        return;
    case Kind::Error:
        if (!m_loggedIn)
            finish(refusedPassword());
        else
            replied(false);
        return;
    case Kind::State:
        if (message.history) {
            if (!m_historySuperseded)
                m_lastHistoryState = message;
            return;
        }
        m_lastHistoryState.reset();
        m_historySuperseded = true;
        Q_EMIT stateReported(message.name, withoutSecrets(message.text), false);
        return;
    case Kind::Log:
        Q_EMIT logLine(withoutSecrets(message.text), message.history);
        return;
    case Kind::EndOfHistory:
        if (m_inFlight && m_inFlight->history != ManagementReader::History::None &&
            !m_inFlight->historyEnded) {
            m_inFlight->historyEnded = true;
            // "state all on" prints its history first, its SUCCESS after.
            if (m_inFlight->answered)
                replied(true);
        }
        m_historySuperseded = false;
        if (const std::optional<ManagementMessage> last =
                std::exchange(m_lastHistoryState, std::nullopt))
            Q_EMIT stateReported(last->name, withoutSecrets(last->text), true);
        return;
    case Kind::Hold:
        if (!m_loggedIn || m_releasePending)
            return;
        m_releasePending = true;
        command("hold release");
        return;
    case Kind::NeedCredentials:
        if (m_loggedIn)
            answerCredentialsQuery();
        return;
    case Kind::CredentialsRefused:
        if (m_loggedIn)
            Q_EMIT credentialsRefused();
        return;
    case Kind::Fatal:
        Q_EMIT fatal(withoutSecrets(message.text));
        return;
    case Kind::Info:
    case Kind::Other:
        return;
    }
}

void OpenVpnManagement::logIn() {
    m_loggedIn = true;
    // Each answers SUCCESS, then its history up to END.
    command("state on all", ManagementReader::History::State);
    command("log on all", ManagementReader::History::Log);
    // OpenVPN announces its first hold before it reads this; that hold needs no second
    // release.
    m_releasePending = true;
    command("hold release");
    m_ready = true;
    Q_EMIT ready();
}

void OpenVpnManagement::answerCredentialsQuery() {
    if (!m_username || !m_secret) {
        m_credentialsWanted = true;
        Q_EMIT credentialsNeeded();
        return;
    }
    m_credentialsWanted = false;
    command("username \"Auth\" " + *m_username);
    QByteArray line = "password \"Auth\" " + *m_secret;
    command(line);
    wipe(line);
}

void OpenVpnManagement::command(const QByteArray& line, ManagementReader::History history) {
    if (!m_socket)
        return;
    m_queue.append(Command{line, history});
    sendNext();
}

void OpenVpnManagement::sendNext() {
    if (m_inFlight || m_queue.isEmpty() || !m_socket)
        return;
    Command next = m_queue.takeFirst();
    // Lines that are not notifications now belong to this command's history, up to END.
    if (next.history != ManagementReader::History::None)
        m_reader.expectHistory(next.history);
    m_inFlight = InFlight{next.history, next.line == "hold release"};
    send(next.line);
    wipe(next.line);
}

void OpenVpnManagement::replied(bool success) {
    // A reply to nothing we asked: not OpenVPN's, or a line it sent twice.
    if (!m_inFlight)
        return;
    m_inFlight->answered = true;
    if (m_inFlight->history != ManagementReader::History::None && !m_inFlight->historyEnded) {
        if (success)
            return;
        // A refused command prints no history.
        m_reader.forgetExpectedHistory();
    }
    if (m_inFlight->releasesHold)
        m_releasePending = false;
    m_inFlight.reset();
    sendNext();
}

void OpenVpnManagement::send(const QByteArray& line) {
    if (!m_socket)
        return;
    m_socket->write(line + '\n');
    // Out now, not after whatever the rest of this turn of the event loop draws: OpenVPN
    // answers, connects or ends meanwhile.
    if (m_tcp)
        m_tcp->flush();
    else if (m_local)
        m_local->flush();
}

void OpenVpnManagement::dropSocket() {
    ++m_generation;
    m_active = false;
    m_retry.stop();
    m_giveUp.stop();
    m_connected = false;
    m_passwordSent = false;
    m_ready = false;
    m_loggedIn = false;
    m_releasePending = false;
    m_credentialsWanted = false;
    for (Command& queued : m_queue)
        wipe(queued.line);
    m_queue.clear();
    m_inFlight.reset();
    m_lastHistoryState.reset();
    m_historySuperseded = false;
    dropConnection();
}

void OpenVpnManagement::finish(const QString& reason) {
    if (!m_active)
        return;
    dropSocket();
    Q_EMIT closed(withoutSecrets(reason));
}

QString OpenVpnManagement::withoutSecrets(QString text) const {
    const QString hidden = QStringLiteral("[removed]");
    if (!m_plainSecret.isEmpty()) {
        text.replace(m_plainSecret, hidden);
        // As it went into the command, escapes and all.
        if (m_secret && m_secret->size() > 2)
            text.replace(QString::fromUtf8(m_secret->sliced(1, m_secret->size() - 2)), hidden);
    }
    if (!m_password.isEmpty())
        text.replace(QString::fromUtf8(m_password), hidden);
    return text;
}
