#include "servicerefresh.h"

#include "core/account/records.h"
#include "core/corecontext.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "platform/privatetempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

int indexOfServer(const QJsonArray& servers, qint64 id) {
    for (qsizetype i = 0; i < servers.size(); ++i) {
        if (records::idOf(servers.at(i).toObject()) == id)
            return int(i);
    }
    return -1;
}

} // namespace

ServiceRefresh::ServiceRefresh(CoreContext& context, Tunnel& tunnel, SmartLocationSweep& sweep,
                               const QJsonObject& record, qint64 bareId, bool openedWithBareId,
                               QObject* parent)
    : QObject(parent), m_ctx(context), m_tunnel(tunnel), m_sweep(sweep), m_record(record),
      m_bareId(bareId), m_openedWithBareId(openedWithBareId) {}

QJsonObject ServiceRefresh::serverAt(int index) const {
    const QJsonArray all = servers();
    if (index < 0 || index >= all.size())
        return {};
    return all.at(index).toObject();
}

void ServiceRefresh::setRecentToServer(qint64 serverId) {
    m_recentIndex = std::max(0, indexOfServer(servers(), serverId));
    Q_EMIT changed();
}

void ServiceRefresh::start(QObject* guard) {
    m_ctx.prefs->whenOpen(guard, [this](PreferenceStore& store) {
        if (m_takenDown)
            return;
        if (m_openedWithBareId && store.contains(Keys::clickfromsever)) {
            m_beganSwitch = true;
            m_tunnel.beginSwitch();
            notify(tr("Connecting to VPN... Please wait."), m_ctx.timings.switchNoticeMs);
        }
        getServiceDetail();
    });
}

void ServiceRefresh::getServiceDetail() {
    m_loadBegun = true;
    m_loading = true;
    Q_EMIT changed();
    m_serviceId = m_openedWithBareId ? m_bareId : records::idOf(m_record);
    if (m_serviceId == 0) {
        // No screen opens this one for service 0; there is nothing to ask for.
        m_loading = false;
        endConnectWait(true);
        Q_EMIT changed();
        return;
    }
    const qint64 serviceId = m_serviceId;
    const std::optional<qint64> stored = m_ctx.prefs->get(Keys::serverid);
    fetchDetail(serviceId, stored, [this, serviceId, stored](bool ok) {
        if (ok)
            return;
        m_loading = false;
        // A switch waiting for this load cannot go on; a tunnel that runs is not touched.
        m_tunnel.abandonSwitch();
        Q_EMIT changed();
        // A second failure is left as it is: the screen keeps what it shows. Only a connect
        // that waited for this load is told that it cannot follow.
        fetchDetail(serviceId, stored, [this](bool second) {
            if (!second)
                endConnectWait(true);
        });
    });
}

void ServiceRefresh::fetchDetail(qint64 serviceId, std::optional<qint64> storedServerId,
                                 std::function<void(bool)> done) {
    const QString userid = m_ctx.prefs->value(Keys::userid);
    ++m_inFlight;
    AccountApi(m_ctx).serviceDetailForConnection(
        serviceId, userid, m_ctx.timings.detailTimeoutMs, this,
        [this, storedServerId, done](const ApiAnswer& answer) {
            --m_inFlight;
            if (m_takenDown)
                return;
            handle(answer, storedServerId, done);
        });
}

void ServiceRefresh::handle(const ApiAnswer& answer, std::optional<qint64> storedServerId,
                            const std::function<void(bool)>& done) {
    PreferenceStore& store = *m_ctx.prefs;
    if (!answer.readable)
        return done(false);

    if (!answer.success()) {
        const std::optional<QString> message = answer.message();
        m_loading = false;
        Q_EMIT changed();
        if (!message)
            return done(false);
        if (*message == QLatin1String("Unauthenticated.")) {
            // The session is over, as at sign-out: our tunnel ends with it, rather than
            // run on behind a sign-in screen that has no way to stop it.
            m_tunnel.disconnectTunnel();
            store.removeSessionKeys();
            Q_EMIT unauthenticated();
        }
        const bool told = !message->contains(QLatin1String("Undefined"));
        if (told)
            notify(*message);
        // No service, no switch: the screen must not wait on one for ever.
        m_tunnel.abandonSwitch();
        endConnectWait(!told);
        return done(true);
    }

    if (!records::isServiceDetailShape(answer.body))
        return done(false);
    std::shared_ptr<const Catalogue> catalogue =
        m_ctx.catalogues.adopt(answer.body.value(QStringLiteral("service")).toObject());
    const QJsonObject& service = catalogue->service();
    const QJsonArray& usable = catalogue->usable();
    if (usable.isEmpty())
        return done(false);

    m_loading = false;
    m_username = service.value(QStringLiteral("username")).toString();
    m_password = service.value(QStringLiteral("password")).toString();
    // Empty credentials would only be refused by the VPN server as a failed login.
    m_ready = !m_username.isEmpty() && !m_password.isEmpty();
    if (m_ready)
        m_tunnel.offerCredentials({m_username, m_password, m_serviceId});

    int index = 0;
    if (!storedServerId || *storedServerId == -1)
        store.set(Keys::serverid, records::idOf(usable.first().toObject()));
    else
        index = std::max(0, indexOfServer(usable, *storedServerId));

    m_sweep.smartLocationPing(usable);

    QString error;
    const QString configPath = m_tunnel.configPathFor(m_serviceId, &error);
    const QByteArray ovpn =
        usable.at(index).toObject().value(QStringLiteral("ovpn")).toString().toUtf8();
    if (configPath.isEmpty() || !writePrivateFile(configPath, ovpn, &error)) {
        // Without its configuration file no tunnel can start; say why rather than show a
        // screen whose button can only fail. One an earlier load left names a server this
        // load did not choose: it goes, so no tunnel starts on it.
        if (!configPath.isEmpty())
            QFile::remove(configPath);
        if (!m_folderRefusalShown) {
            m_folderRefusalShown = true;
            const QString where = configPath.isEmpty()
                                      ? QString()
                                      : QDir::toNativeSeparators(configPath) + QStringLiteral(": ");
            notify(tr("Cannot keep the tunnel files: ") + where + error);
        }
        Q_EMIT changed();
        return done(false);
    }

    m_catalogue = std::move(catalogue);
    m_currentIndex = index;
    const qint64 previous = store.value(Keys::previousserverid);
    m_recentIndex = previous != 0 ? std::max(0, indexOfServer(usable, previous)) : 0;
    Q_EMIT changed();

    const bool switchRequested = (m_openedWithBareId && store.contains(Keys::clickfromsever)) ||
                                 store.contains(Keys::isclickfromlocation);
    const QJsonValue online = service.value(QStringLiteral("onlineusers"));
    const QJsonValue max = service.value(QStringLiteral("max_connections"));
    // A switch that ended our own connection to make room for the new one: the service
    // may not have dropped that connection yet, and it must not be counted against the
    // new one, or the user is left with neither.
    const double leaving = switchRequested && m_tunnel.switchFromOwnConnection() ? 1 : 0;
    if (online.isDouble() && max.isDouble() && online.toDouble() - leaving >= max.toDouble()) {
        if (m_ctx.notices)
            m_ctx.notices->dismissCurrent();
        m_loading = false;
        m_tunnel.abandonSwitch();
        // Our own tunnel is one of the connections counted: one that runs stays shown as
        // up, with its counter and its stored mark, so a tap ends it rather than starting
        // a second one.
        if (!m_tunnel.processLive())
            store.remove(Keys::isconnected);
        Q_EMIT changed();
        notify(tr("Max connection reached. Contact support for more info."),
               m_ctx.timings.noticeMs);
        endConnectWait(false);
        return done(true);
    }

    if (!m_ready) {
        // No credentials to connect with: a switch or a connect that waited cannot go on,
        // and the switch is left stored as at the limit.
        const bool waited = std::exchange(m_connectPending, false);
        if (switchRequested) {
            m_beganSwitch = false;
            m_tunnel.abandonSwitch();
        }
        if (waited || switchRequested)
            tellConnectFailed();
        return done(true);
    }

    // The tunnel ends the old OpenVPN, waits, connects to the written configuration and
    // then clears the request; a user who disconnects during the wait cancels it there.
    if (switchRequested) {
        m_beganSwitch = false;
        m_connectPending = false;
        m_tunnel.switchServer({m_username, m_password, m_serviceId});
    } else if (std::exchange(m_connectPending, false)) {
        m_tunnel.connectTunnel({m_username, m_password, m_serviceId});
    }
    done(true);
}

void ServiceRefresh::requestSwitch(qint64 serverId) {
    m_beganSwitch = true;
    m_tunnel.beginSwitch();
    Q_EMIT changed();
    m_ctx.prefs->whenOpen(this, [this, serverId](PreferenceStore& store) {
        if (m_takenDown)
            return;
        store.set(Keys::clickfromsever, 1);
        store.set(Keys::isclickfromlocation, 1);
        store.set(Keys::serverid, serverId);
        getServiceDetail();
    });
}

void ServiceRefresh::connectWhenReady() {
    if (m_ready) {
        m_tunnel.connectTunnel({m_username, m_password, m_serviceId});
        return;
    }
    m_connectPending = true;
    // A load under way (or the first, once the store opens) brings the credentials.
    if (m_loadBegun && m_inFlight == 0)
        getServiceDetail();
}

void ServiceRefresh::endConnectWait(bool failed) {
    if (std::exchange(m_connectPending, false) && failed)
        tellConnectFailed();
}

void ServiceRefresh::tellConnectFailed() {
    const QString text = QCoreApplication::translate("Tunnel", TunnelMachine::failedNotice());
    notify(text);
    if (m_ctx.status)
        m_ctx.status->report(ConnectionStatus::Outcome::Failed, text);
}

void ServiceRefresh::takeDown() {
    m_takenDown = true;
    m_connectPending = false;
    // Its load will never come: a switch it began and had yet to hand over ends here
    // (one that another screen began is that screen's).
    if (std::exchange(m_beganSwitch, false))
        m_tunnel.abandonSwitch();
}

void ServiceRefresh::notify(const QString& text, int ms) {
    if (m_ctx.notices)
        m_ctx.notices->show(text, ms < 0 ? m_ctx.timings.noticeMs : ms);
}
