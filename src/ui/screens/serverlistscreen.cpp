#include "serverlistscreen.h"

#include "core/account/records.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "ui/shell/accountactions.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/headermenu.h"
#include "ui/widgets/confirmdialog.h"
#include "ui/widgets/flagloader.h"
#include "ui/widgets/header.h"
#include "ui/widgets/styling.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

ServerListScreen::ServerListScreen(AppContext& context, const QJsonArray& servers,
                                   const QJsonValue& locationKey, qint64 serviceId, QWidget* parent)
    : Screen(context, parent),
      m_choice(new ServerChoice(context, ServerChoice::Rules::ServerList, this)),
      m_header(new HeaderBar(this)), m_rows(new ServerRowList(this)),
      m_probes(new PacedStarts([this](int position) { startProbe(position); }, this)),
      m_serviceId(serviceId) {
    for (const QJsonValue& v : records::serversOfGroup(servers, locationKey)) {
        Server s;
        s.record = v.toObject();
        s.id = records::idOf(s.record);
        m_shown.push_back(std::move(s));
    }
    m_header->setTitle(tr("Servers List"));
    m_header->setTrailing(HeaderMenu::forServers(this));
    // Back opens a fresh locations screen, which fetches the service again.
    connect(m_header, &HeaderBar::backClicked, this, [this] { navigateTo(Route::locations()); });
    m_rows->bind = [this](ServerRowList::Row& row, int position) { bindRow(row, position); };
    m_rows->pressed = [this](int position) { press(position); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_rows, 1);
    render();
    m_rows->setCount(int(m_shown.size()));
    prefs().whenOpen(this, [this](PreferenceStore&) { readStore(); });
}

void ServerListScreen::readStore() {
    m_choice->readStore();
    m_rows->rebindAll();
}

void ServerListScreen::render() {
    m_header->render(isDark());
    m_rows->rebindAll();
}

void ServerListScreen::bindRow(ServerRowList::Row& row, int position) {
    if (position < 0 || position >= int(m_shown.size()))
        return;
    const Server& s = m_shown[size_t(position)];
    if (row.styledFor(isDark())) {
        // Black on the white row card whatever the mode.
        styling::apply(row.title, {16, 400, Qt::black});
        styling::apply(row.subtitle, {12, 400, Qt::black});
        row.button->setStyleSheet(styling::smallButton(isDark()));
    }
    context().flags->show(row.flag, s.record.value(QStringLiteral("flag")),
                          ServerRowList::flagSize);
    const QString name = records::textForm(s.record.value(QStringLiteral("server_name")));
    row.title->setText(name);
    row.subtitle->setText(records::textForm(s.record.value(QStringLiteral("server_ip"))));
    row.setAccessibleName(name);
    const bool runsHere = m_choice->runsOn(s.id);
    row.button->setText(runsHere ? tr("Disconnect") : tr("Connect"));
    row.button->setAccessibleName(row.button->text());
    row.showGrade(s.grade.shown());
    if (!s.probed && !s.probe)
        m_probes->add(position);
}

void ServerListScreen::setCovered(bool covered) {
    Screen::setCovered(covered);
    if (covered) {
        stopProbes();
        return;
    }
    for (ServerRowList::Row* row : m_rows->rowsInView()) {
        const Server& s = m_shown[size_t(row->position)];
        if (!s.probed && !s.probe)
            m_probes->add(row->position);
    }
}

void ServerListScreen::takeDown() {
    Screen::takeDown();
    stopProbes();
}

void ServerListScreen::stopProbes() {
    m_probes->clear();
    for (Server& s : m_shown) {
        delete s.probe;
        s.probe = nullptr;
    }
}

void ServerListScreen::startProbe(int position) {
    if (isCovered() || isTakenDown() || position < 0 || position >= int(m_shown.size()))
        return;
    Server& s = m_shown[size_t(position)];
    if (s.probed || s.probe)
        return;
    auto* probe = new QObject(this);
    s.probe = probe;
    const QString address = s.record.value(QStringLiteral("server_ip")).toString();
    smartLocationPing(*context().ping, address, ProbeVariant::Server, probe,
                      [this, position, probe](std::optional<QString> grade) {
                          Server& server = m_shown[size_t(position)];
                          if (server.probe != probe)
                              return;
                          server.grade.onResult(grade);
                          server.probed = true;
                          server.probe = nullptr;
                          probe->deleteLater();
                          if (ServerRowList::Row* row = m_rows->rowAt(position))
                              row->showGrade(server.grade.shown());
                      });
}

void ServerListScreen::press(int position) {
    if (position < 0 || position >= int(m_shown.size()))
        return;
    if (!prefs().isOpen()) {
        // The rows show before the store is open; a press then waits for it.
        prefs().whenOpen(this, [this, position](PreferenceStore&) { press(position); });
        return;
    }
    if (!m_choice->needsConfirmation()) {
        choose(position);
        return;
    }
    ConfirmDialog* dialog = AccountActions::confirm(
        this, tr("Disconnect VPN"), m_choice->confirmationText(), tr("Cancel"), tr("OK"));
    connect(dialog, &ConfirmDialog::accepted, this, [this, position] {
        if (isTakenDown())
            return;
        if (m_choice->confirmed(m_shown[size_t(position)].id) == ServerChoice::AfterConfirm::Choose)
            choose(position);
        else
            m_rows->rebindAll();
    });
}

void ServerListScreen::choose(int position) {
    m_choice->choose(m_shown[size_t(position)].id);
    navigateTo(Route::connection(m_serviceId));
    // The switch leaves this screen beneath the new connection screen for good: its row
    // widgets, each with its own style sheets, are made again only if it shows again.
    m_rows->releaseRows();
}
