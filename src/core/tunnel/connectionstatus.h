#pragma once

#include <QObject>
#include <QString>

// The one tunnel as the rest of the client may see it (the tray icon, notifications), and
// the way to ask for a connect or disconnect without knowing the connection screen: the
// screen that counts publishes here and acts on the requests as on a tap.
class ConnectionStatus : public QObject {
    Q_OBJECT
public:
    enum class State {
        Unavailable, // no connection screen: signed out, or choosing a service
        Disconnected,
        // Disconnected, and the screen's service is not loaded (its load runs, or failed):
        // there are no credentials to connect with yet.
        NoService,
        Connecting,
        Connected,
        Reconnecting, // OpenVPN restarts a live connection; the counter waits
    };
    enum class Outcome { Connected, Disconnected, Failed, Reconnecting, Back };

    using QObject::QObject;

    State state() const { return m_state; }
    // The server the connection screen shows as current; empty while unavailable.
    QString serverName() const { return m_serverName; }
    // Seconds; meaningful while Connected or Reconnecting.
    qint64 connectedTime() const { return m_connectedTime; }

    // The connection screen that counts tells what it shows. A screen that is no longer
    // the publisher cannot withdraw what a newer one published.
    void publish(const QObject* publisher, State state, const QString& serverName,
                 qint64 connectedTime) {
        const bool same = m_publisher == publisher && m_state == state &&
                          m_serverName == serverName && m_connectedTime == connectedTime;
        m_publisher = publisher;
        m_state = state;
        m_serverName = serverName;
        m_connectedTime = connectedTime;
        if (!same)
            Q_EMIT changed();
    }
    void withdraw(const QObject* publisher) {
        if (m_publisher != publisher)
            return;
        m_publisher = nullptr;
        publish(nullptr, State::Unavailable, QString(), 0);
    }
    bool isPublisher(const QObject* publisher) const { return m_publisher == publisher; }

    // What just happened to the tunnel, with the notice's text where there is one.
    void report(Outcome outcome, const QString& text = QString()) {
        Q_EMIT happened(outcome, text);
    }

    void requestConnect() { Q_EMIT connectRequested(); }
    void requestDisconnect() { Q_EMIT disconnectRequested(); }

Q_SIGNALS:
    void changed();
    void happened(ConnectionStatus::Outcome outcome, const QString& text);
    void connectRequested();
    void disconnectRequested();

private:
    const QObject* m_publisher = nullptr;
    State m_state = State::Unavailable;
    QString m_serverName;
    qint64 m_connectedTime = 0;
};
