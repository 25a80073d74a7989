#include "serverchoice.h"

#include "core/corecontext.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/tunnel.h"

ServerChoice::ServerChoice(CoreContext& context, Rules rules, QObject* parent)
    : QObject(parent), m_ctx(context), m_rules(rules) {}

void ServerChoice::readStore() {
    m_storedServerId = m_ctx.prefs->value(Keys::serverid);
    m_connected = m_ctx.prefs->value(Keys::isconnected);
}

bool ServerChoice::needsConfirmation() const {
    return m_ctx.prefs->contains(Keys::isconnected);
}

QString ServerChoice::confirmationText() const {
    // The two screens have always worded it differently; both are kept as users know them.
    return m_rules == Rules::Locations
               ? tr("Are you sure want to disconnect currect connection?")
               : tr("Are you sure you want to disconnect currect connection?");
}

ServerChoice::AfterConfirm ServerChoice::confirmed(qint64 serverId) {
    if (m_rules == Rules::Locations) {
        if (!runsOn(serverId))
            return AfterConfirm::Choose;
        disconnect();
        return AfterConfirm::StayHere;
    }
    // Whichever row was pressed, the running tunnel ends first.
    disconnect();
    return serverId != m_storedServerId ? AfterConfirm::Choose : AfterConfirm::StayHere;
}

void ServerChoice::choose(qint64 serverId) {
    PreferenceStore& store = *m_ctx.prefs;
    store.set(Keys::clickfromsever, 1);
    store.set(Keys::isconnected, 0);
    store.set(Keys::serverid, serverId);
}

void ServerChoice::disconnect() {
    if (m_ctx.tunnel)
        m_ctx.tunnel->disconnectTunnel();
    m_ctx.prefs->remove(Keys::isconnected);
    m_connected = 0;
    m_ctx.notices->show(tr("Disconnected from VPN."));
}
