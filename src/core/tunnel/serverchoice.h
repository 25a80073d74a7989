#pragma once

#include <QObject>
#include <QString>

struct CoreContext;

// What a press on a server does, behind both server screens: with no connection marked
// in the store the server is chosen at once; otherwise the screen asks first, and what
// an OK does depends on the screen.
class ServerChoice : public QObject {
    Q_OBJECT
public:
    enum class Rules {
        // The locations screen: OK on the running server disconnects it; OK on another
        // switches to it (the connection screen ends the old tunnel).
        Locations,
        // A location's server list: OK always disconnects first, then switches unless
        // the pressed server is the stored one.
        ServerList,
    };
    enum class AfterConfirm { Choose, StayHere };

    ServerChoice(CoreContext& context, Rules rules, QObject* parent = nullptr);

    // Reads the stored server and whether its tunnel is marked up (the store is open).
    void readStore();
    qint64 storedServerId() const { return m_storedServerId; }
    // The server's tunnel is marked up in the store as this screen read it.
    bool runsOn(qint64 serverId) const { return m_connected == 1 && serverId == m_storedServerId; }

    // Whether a press asks first: a connection is marked in the store.
    bool needsConfirmation() const;
    // The question each screen asks, in its own words.
    QString confirmationText() const;
    // The user said OK to the question about serverId.
    AfterConfirm confirmed(qint64 serverId);
    // Stores serverId as the one the connection screen switches to.
    void choose(qint64 serverId);

private:
    // Ends our tunnel.
    void disconnect();

    CoreContext& m_ctx;
    const Rules m_rules;
    qint64 m_storedServerId = 0;
    qint64 m_connected = 0;
};
