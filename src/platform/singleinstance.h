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
// anything of a tunnel. A name held by anything else is not taken for "no client": the
// start is refused, and so is a request to quit.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,        // listening: this is the client
        Second,       // another client of this user and settings answered: end quietly
        Unresponsive, // a client of this user and settings holds the name but did not answer
        Refused,      // held by something that is not a client of ours, or that took no
                      // connection: a client of ours may be behind it, so this start ends
        Unguarded,    // the name could not be made or listened on: run anyway
    };
    Q_ENUM(Role)

    // What a name is made of.
    struct NameInputs {
        // The account: its SID on Windows (the environment's user name is anyone's to
        // set), its uid on Unix.
        QString account;
        // Windows: the session. A pipe's name is the same in every session, and the user's
        // client in another session has windows this one cannot show, so it has a name of
        // its own. Empty on Unix, where the runtime folder is per user.
        QString session;
        // Windows: a random part kept in the user's own registry hive, which no other
        // standard account may read, so nobody else can work the name out and create the
        // pipe before us. (Anyone may list the pipes of a running client and take its name
        // once it ended; the next start is then refused, never unguarded.) Empty on Unix:
        // the runtime folder is the user's alone; without one, a socket of another account
        // in the shared temporary folder refuses the start.
        QByteArray secret;
        // A client with a settings file of its own (the demo, a test) never meets the
        // user's own client.
        QString settingsLocation;
    };
    // "tolvara-" and 32 hex digits of a SHA-256 of the inputs, each part with its length,
    // so no two sets of inputs run together into the same text.
    static QString nameFor(const NameInputs& inputs);

    struct Name {
        enum class State {
            Known,     // name holds this process's name
            NeverMade, // Windows, not made: no random part yet, so no client of this user
                       // has ever listened
            Unknown,   // the account or the random part could not be read (or made)
        };
        State state = State::Unknown;
        QString name;
    };
    // Where Windows keeps the random part: the value "Key" of this key under
    // HKEY_CURRENT_USER.
    static QString defaultSecretKey();
    // This process's name for settingsLocation. make: a start, which makes the random part
    // the first time (one start at a time, waiting up to waitMs for another); a request to
    // quit only reads it. secretKey: tests keep theirs apart from the user's.
    static Name currentName(const QString& settingsLocation, bool make, int waitMs,
                            const QString& secretKey = defaultSecretKey());

    // Asks the client listening on name to end (it closes its window the way the user
    // would) and waits for it to go. True when no client of ours runs there any more
    // (none did, or it answered and ended); false when one holds the name but did not
    // answer, or answered and is still running, and when something else holds the name
    // (a client of ours may be behind it). answerMs bounds the wait for its answer, endMs
    // (answerMs when negative) the wait for its end after it: a client takes down its
    // window, tray and tunnel watch, which may take longer than an answer.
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
