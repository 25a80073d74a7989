#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <optional>

#include "core/account/accountapi.h"
#include "core/account/catalogue.h"

struct CoreContext;
class SmartLocationSweep;
class Tunnel;

// The connection screen's load of its service: the service detail with one retry, the
// usable servers, the chosen server and its configuration file, the recent server, the
// connection limit, an expired sign-in, and a server switch requested through the store
// (stop, wait, connect again). No widgets; the screen renders from its state.
class ServiceRefresh : public QObject {
    Q_OBJECT
public:
    // The screen's argument: a whole service record, or a bare service id.
    ServiceRefresh(CoreContext& context, Tunnel& tunnel, SmartLocationSweep& sweep,
                   const QJsonObject& record, qint64 bareId, bool openedWithBareId,
                   QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    // A load has given the service's VPN user name and password: a connect has what it
    // needs to answer OpenVPN.
    bool ready() const { return m_ready; }
    qint64 serviceId() const { return m_serviceId; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QJsonArray servers() const { return m_catalogue ? m_catalogue->usable() : QJsonArray(); }
    int currentIndex() const { return m_currentIndex; }
    int recentIndex() const { return m_recentIndex; }
    // The server at an index of servers(); empty when there is none.
    QJsonObject serverAt(int index) const;

    // The success record's part: the recent server follows the stored serverid.
    void setRecentToServer(qint64 serverId);

    // Once the store is open (and while guard lives), picks up a server switch asked for
    // by a server screen (a connection screen opened with a bare id while clickfromsever
    // is stored), then loads the service. A tunnel that runs is the tunnel's own business.
    void start(QObject* guard);
    void getServiceDetail();
    // One request and its processing; done(false) when the run failed (no answer, time-out,
    // an answer of the wrong shape, no usable server, a failure without a message).
    void fetchDetail(qint64 serviceId, std::optional<qint64> storedServerId,
                     std::function<void(bool ok)> done);

    // Asks for a switch to another server of this service, as the Recent Location and
    // Smart Location buttons do: the tunnel is stopped, the choice stored, and the tunnel
    // connects to it after the wait once the refresh has written its configuration.
    void requestSwitch(qint64 serverId);

    // A connect asked for before the service is ready (still loading, or its load
    // failed): the tunnel starts once a load succeeds, loading again when none runs. A
    // load that cannot give the credentials ends the wait with a notice.
    void connectWhenReady();

    // The screen went away: late answers change nothing, and a switch it began but could
    // not hand to the tunnel yet is abandoned.
    void takeDown();

Q_SIGNALS:
    void changed();
    // The account service no longer accepts the sign-in: the screen gives way to sign-in.
    void unauthenticated();

private:
    void handle(const ApiAnswer& answer, std::optional<qint64> storedServerId,
                const std::function<void(bool)>& done);
    void notify(const QString& text, int ms = -1);
    // The waiting connect (if any) goes; failed: it is told as a failed connect.
    void endConnectWait(bool failed);
    void tellConnectFailed();

    CoreContext& m_ctx;
    Tunnel& m_tunnel;
    SmartLocationSweep& m_sweep;
    QJsonObject m_record;
    qint64 m_bareId = 0;
    bool m_openedWithBareId = false;

    bool m_loading = false;
    bool m_ready = false;
    // getServiceDetail has run (the store is open).
    bool m_loadBegun = false;
    bool m_connectPending = false;
    int m_inFlight = 0; // detail requests not yet answered
    qint64 m_serviceId = 0;
    QString m_username;
    QString m_password;
    std::shared_ptr<const Catalogue> m_catalogue;
    int m_currentIndex = 0;
    int m_recentIndex = 0;
    bool m_takenDown = false;
    // This refresh began a switch and has yet to hand it to the tunnel (or give it up).
    bool m_beganSwitch = false;
    // The user has been told the tunnel files cannot be kept; a retry says it once only.
    bool m_folderRefusalShown = false;
};
