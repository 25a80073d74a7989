#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InstanceListener;
class QLocalSocket;

// One client per user and settings location. The first start takes a name that only its
// user may open: a local socket in the user's runtime folder on Unix, a named pipe it
// creates as the pipe's first instance on Windows. A later start finds it there, makes
// sure the listener is a process of this user (and session), asks it to bring its window
// to the front and ends before it has read the preferences, the credential store or
// anything of a tunnel.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,        // listening: this is the client
        Second,       // another client of this user and settings answered: end quietly
        Unresponsive, // a client of this user and settings holds the name but did not answer
        Unguarded,    // held by something we may not trust or cannot reach: run anyway
    };
    Q_ENUM(Role)

    // "tolvara-" and 16 hex digits of a SHA-1 of both: per user, and a client with a
    // settings file of its own (the demo, a test) never meets the user's own client.
    static QString nameFor(const QString& userName, const QString& settingsLocation);
    // The account this process runs as.
    static QString currentUserName();

    // Asks the client listening on name to end (it closes its window the way the user
    // would) and waits for it to go. True when no client of ours runs there any more
    // (none did, or it answered and ended); false when one holds the name but did not
    // answer, or answered and is still running. answerMs bounds the wait for its answer,
    // endMs (answerMs when negative) the wait for its end after it: a client takes down
    // its window, tray and tunnel watch, which may take longer than an answer.
    static bool askToQuit(const QString& name, int answerMs, int endMs = -1);

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the name, or hands the request to the client that holds it. answerMs bounds
    // each wait for the other client (its lock, its socket, its reply).
    Role claim(int answerMs);
    // What a QLocalSocket connects to: on Unix the socket's path in the user's runtime
    // folder where there is one, else the name itself.
    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    // A later start asked for the window.
    void showRequested();
    // askToQuit: the client should close its window and end. The asker has its answer;
    // the connection stays open until this process ends, which is how it learns the end.
    void quitRequested();

private:
    bool listen();
    void serve(QLocalSocket* socket);

    QString m_serverName;
    std::unique_ptr<InstanceListener> m_listener;
};
