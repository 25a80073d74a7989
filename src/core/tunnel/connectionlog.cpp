#include "connectionlog.h"

#include <QRegularExpression>

namespace {
const QString kRemoved = QStringLiteral("[removed]");

// A credential word, its separator, and the value that follows, to the end of the value.
const QRegularExpression& credentialValue() {
    static const QRegularExpression re(
        QStringLiteral(R"((\b(?:auth-token(?:-user)?|auth-user-pass|password|passwd|passphrase|)"
                       R"(token|access_token|secret)\b["']?\s*(?:[=:]\s*|\s+)["']?))"
                       R"([^\s,'"\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The user's own folder in a path (OpenVPN's option dump names the configuration file
// and the working folder): the name after /home/, /Users/ or \Users\ is the user's.
const QRegularExpression& userFolder() {
    static const QRegularExpression re(
        QStringLiteral(R"(((?:^|[\s'"=:\[(])(?:[A-Za-z]:)?[/\\](?:home|Users)[/\\]))"
                       // A name with spaces runs to the next separator; one at the end of
                       // a path, to the next space.
                       R"((?:[^/\\'"\])\r\n]+?(?=[/\\])|[^/\\\s'"\])]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QString kUser = QStringLiteral("[user]");

} // namespace

void ConnectionLog::append(QByteArray& pendingTail, const QByteArray& piece) {
    pendingTail += piece;
    qsizetype start = 0;
    for (qsizetype end = pendingTail.indexOf('\n'); end >= 0;
         end = pendingTail.indexOf('\n', start)) {
        QByteArray line = pendingTail.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        appendLine(QString::fromUtf8(line));
        start = end + 1;
    }
    pendingTail.remove(0, start);
}

void ConnectionLog::finish(QByteArray& pendingTail, const QByteArray& lastPiece) {
    append(pendingTail, lastPiece);
    if (!pendingTail.isEmpty())
        appendLine(QString::fromUtf8(pendingTail));
    pendingTail.clear();
}

void ConnectionLog::appendLine(const QString& line) {
    const QString kept = redacted(line);
    m_lines.push_back(kept);
    while (m_lines.size() > size_t(capacity))
        m_lines.pop_front();
    Q_EMIT lineAdded(kept);
}

void ConnectionLog::addSecret(const QString& secret) {
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets.append(secret);
}

QStringList ConnectionLog::lines() const {
    return QStringList(m_lines.begin(), m_lines.end());
}

QString ConnectionLog::redacted(const QString& line) const {
    QString out = line;
    for (const QString& secret : m_secrets)
        out.replace(secret, kRemoved);
    out.replace(credentialValue(), QStringLiteral("\\1") + kRemoved);
    out.replace(userFolder(), QStringLiteral("\\1") + kUser);
    return out;
}
