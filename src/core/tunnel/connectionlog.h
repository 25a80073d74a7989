#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

// OpenVPN's output of this run, for the user and the hosting company's support to see why
// a connection failed. Kept in memory only, never written anywhere, the newest lines
// last, and with anything that looks like a credential taken out before it is kept.
class ConnectionLog : public QObject {
    Q_OBJECT
public:
    static constexpr int capacity = 1000;

    using QObject::QObject;

    // A piece of output as read from a pipe; a line is kept once it is whole.
    void append(QByteArray& pendingTail, const QByteArray& piece);
    // The last piece of a pipe whose writer has ended: an unfinished last line is kept too.
    void finish(QByteArray& pendingTail, const QByteArray& lastPiece);
    // A line that will not be continued (the end of a child's output).
    void appendLine(const QString& line);
    // A text that must never show (the password of the running attempt); it is replaced
    // wherever it occurs. Kept in memory for this run only.
    void addSecret(const QString& secret);

    QStringList lines() const;

    // The line with credentials removed: the value after password, token and secret
    // words, of auth-token and auth-user-pass, and any registered secret; and the user's
    // name in paths under a home folder (/home/NAME, C:\Users\NAME) becomes [user].
    QString redacted(const QString& line) const;

Q_SIGNALS:
    void lineAdded(const QString& line);

private:
    std::deque<QString> m_lines;
    QStringList m_secrets;
};
