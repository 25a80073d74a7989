#include "locationsscreen.h"

#include "core/account/accountapi.h"
#include "core/account/records.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "ui/shell/accountactions.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/headermenu.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/confirmdialog.h"
#include "ui/widgets/flagloader.h"
#include "ui/widgets/header.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/serverrows.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/styling.h"
#include "ui/widgets/theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {
const QString kGroupId = QStringLiteral("server_group_id");
} // namespace

LocationsScreen::LocationsScreen(AppContext& context, QWidget* parent)
    : Screen(context, parent),
      m_choice(new ServerChoice(context, ServerChoice::Rules::Locations, this)),
      m_header(new HeaderBar(this)), m_body(new QStackedLayout), m_spinner(new Spinner(40)),
      m_search(new QLineEdit), m_empty(new QLabel(tr("No Servers Found"))),
      m_rows(new ServerRowList),
      m_probes(new PacedStarts([this](int index) { startProbe(index); }, this)) {
    m_header->setTitle(tr("Servers List"));
    m_header->setTrailing(HeaderMenu::forServers(this));
    connect(m_header, &HeaderBar::backClicked, this, [this] {
        if (m_loading)
            this->context().navigator->pop(this);
        else
            replaceWith(Route::connection(m_serviceId));
    });

    m_search->setPlaceholderText(tr("Search server"));
    m_search->setAccessibleName(tr("Search server"));
    m_search->setClearButtonEnabled(false);
    m_searchIcon = m_search->addAction(QIcon(), QLineEdit::TrailingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &LocationsScreen::search);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setAccessibleName(m_empty->text());
    m_rows->addAbove(m_search);
    m_rows->addAbove(m_empty);
    m_rows->setFocusEntry(m_search);
    m_rows->bind = [this](ServerRowList::Row& row, int position) { bindRow(row, position); };
    m_rows->pressed = [this](int position) {
        if (position >= 0 && position < m_shown.size())
            press(m_shown[position]);
    };

    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(spinnerPage);
    m_body->addWidget(m_rows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addLayout(m_body, 1);
    render();
    prefs().whenOpen(this, [this](PreferenceStore&) { readStore(); });
}

void LocationsScreen::readStore() {
    m_choice->readStore();
    getServiceDetail();
}

void LocationsScreen::getServiceDetail() {
    m_loading = true;
    render();
    AccountApi(context()).serviceDetail(prefs().value(Keys::serviceid), prefs().value(Keys::userid),
                                        this,
                                        [this](const ApiAnswer& answer) { onDetail(answer); });
}

void LocationsScreen::onDetail(const ApiAnswer& answer) {
    if (isTakenDown())
        return;
    // An answer that cannot be read leaves the progress indicator up; the header menu
    // still offers a fresh try.
    if (!answer.readable)
        return;
    if (!answer.success()) {
        m_loading = false;
        render();
        if (const auto message = answer.message())
            context().notices->show(*message);
        return;
    }
    if (!records::isServiceDetailShape(answer.body))
        return;
    std::shared_ptr<const Catalogue> catalogue =
        context().catalogues.adopt(answer.body.value(QStringLiteral("service")).toObject());
    const QJsonArray& groups = catalogue->groups();
    std::vector<Location> locations;
    locations.reserve(groups.size());
    for (const QJsonValue& v : groups) {
        Location l;
        l.group = v.toObject();
        l.name = records::textForm(l.group.value(QStringLiteral("server_group_name")));
        l.servers = l.group.value(QStringLiteral("numberofserver")).toInt();
        // Only the first server is read now: the grade pings it, and a location offers to
        // disconnect only when it is its one server. The search reads the rest on demand.
        const QJsonObject first =
            l.group.value(QStringLiteral("serverdata")).toArray().first().toObject();
        l.firstId = records::idOf(first);
        l.firstAddress = first.value(QStringLiteral("server_ip")).toString();
        locations.push_back(std::move(l));
    }
    stopProbes();
    m_locations = std::move(locations);
    m_catalogue = std::move(catalogue);
    m_haystackReady = false;
    m_serviceId = records::idOf(m_catalogue->service());
    m_loading = false;
    m_shown.clear();
    m_positionOf.clear();
    search(m_searchText);
    render();
}

void LocationsScreen::search(const QString& text) {
    m_searchText = text;
    const QString needle = text.toLower();
    if (!needle.isEmpty() && !m_haystackReady)
        buildHaystacks();
    const QList<int> before = m_positionOf;
    m_shown.clear();
    m_positionOf.fill(-1, qsizetype(m_locations.size()));
    for (int i = 0; i < int(m_locations.size()); ++i) {
        Location& l = m_locations[size_t(i)];
        const bool match = needle.isEmpty() ||
                           std::any_of(l.haystack.cbegin(), l.haystack.cend(),
                                       [&needle](const QString& t) { return t.contains(needle); });
        if (!match) {
            delete l.probe; // nobody sees its result
            l.probe = nullptr;
            continue;
        }
        // A location that comes back is probed afresh; one that stayed keeps its grade.
        if (before.value(i, -1) < 0)
            l.probed = false;
        m_positionOf[i] = int(m_shown.size());
        m_shown.append(i);
    }
    m_empty->setVisible(!m_loading && m_shown.isEmpty());
    m_rows->setCount(int(m_shown.size()));
}

void LocationsScreen::buildHaystacks() {
    for (Location& l : m_locations) {
        l.haystack = {l.name.toLower()};
        for (const QJsonValue& m : l.group.value(QStringLiteral("serverdata")).toArray()) {
            const QJsonObject s = m.toObject();
            l.haystack.append(records::textForm(s.value(QStringLiteral("server_name"))).toLower());
            l.haystack.append(records::textForm(s.value(QStringLiteral("server_ipv4"))).toLower());
        }
    }
    m_haystackReady = true;
}

bool LocationsScreen::isRunning(const Location& location) const {
    return location.probe != nullptr;
}

void LocationsScreen::bindRow(ServerRowList::Row& row, int position) {
    const int index = m_shown.value(position, -1);
    if (index < 0)
        return;
    const Location& l = m_locations[size_t(index)];
    const bool dark = isDark();
    if (row.styledFor(dark)) {
        styling::apply(row.title, styling::darkBoldText(dark));
        styling::apply(row.subtitle, styling::darkText(dark));
        row.button->setStyleSheet(styling::smallButton(dark));
    }
    context().flags->show(row.flag, l.group.value(QStringLiteral("flag")), ServerRowList::flagSize);
    row.title->setText(l.name);
    // A count in the words of each language (one, few, many...); English reads "N Locations".
    row.subtitle->setText(tr("%n Locations", nullptr, int(l.servers)));
    row.setAccessibleName(l.name);
    const bool runsHere = l.servers == 1 && m_choice->runsOn(l.firstId);
    row.button->setText(runsHere ? tr("Disconnect") : tr("Connect"));
    row.button->setAccessibleName(row.button->text());
    row.showGrade(l.grade.shown());
    if (!l.probed && !isRunning(l))
        m_probes->add(index);
}

void LocationsScreen::render() {
    const bool dark = isDark();
    m_header->render(dark);
    m_body->setCurrentIndex(m_loading ? 0 : 1);
    m_spinner->setColor(themeFor(dark).secondary);
    m_search->setStyleSheet(styling::inputBoxDecoration(dark));
    m_searchIcon->setIcon(pictures::icon(dark ? QStringLiteral(":/assets/search-light.png")
                                              : QStringLiteral(":/assets/search.png")));
    styling::apply(m_empty, styling::bodyText(dark));
    m_empty->setVisible(!m_loading && m_shown.isEmpty());
    m_rows->rebindAll();
}

void LocationsScreen::setCovered(bool covered) {
    Screen::setCovered(covered);
    if (covered) {
        stopProbes();
        return;
    }
    for (ServerRowList::Row* row : m_rows->rowsInView()) {
        const int index = m_shown.value(row->position, -1);
        if (index >= 0 && !m_locations[size_t(index)].probed &&
            !isRunning(m_locations[size_t(index)]))
            m_probes->add(index);
    }
}

void LocationsScreen::takeDown() {
    Screen::takeDown();
    stopProbes();
}

void LocationsScreen::stopProbes() {
    m_probes->clear();
    for (Location& l : m_locations) {
        delete l.probe;
        l.probe = nullptr;
    }
}

void LocationsScreen::startProbe(int index) {
    if (isCovered() || isTakenDown() || index >= int(m_locations.size()))
        return;
    Location& l = m_locations[size_t(index)];
    // Still wanted only while the location is listed and has no grade of this showing.
    if (m_positionOf.value(index, -1) < 0 || l.probed || isRunning(l))
        return;
    auto* probe = new QObject(this);
    l.probe = probe;
    smartLocationPing(*context().ping, l.firstAddress, ProbeVariant::Location, probe,
                      [this, index, probe](std::optional<QString> grade) {
                          Location& loc = m_locations[size_t(index)];
                          if (loc.probe != probe)
                              return;
                          loc.grade.onResult(grade);
                          loc.probed = true;
                          loc.probe = nullptr;
                          probe->deleteLater();
                          if (ServerRowList::Row* row =
                                  m_rows->rowAt(m_positionOf.value(index, -1)))
                              row->showGrade(loc.grade.shown());
                      });
}

void LocationsScreen::press(int index) {
    const Location& l = m_locations[size_t(index)];
    if (l.servers >= 2) {
        replaceWith(Route::serverList(m_catalogue->usable(), l.group.value(kGroupId), m_serviceId));
        return;
    }
    if (!m_choice->needsConfirmation()) {
        choose(index);
        return;
    }
    ConfirmDialog* dialog = AccountActions::confirm(
        this, tr("Disconnect VPN"), m_choice->confirmationText(), tr("Cancel"), tr("OK"));
    connect(dialog, &ConfirmDialog::accepted, this, [this, index] {
        if (isTakenDown())
            return;
        if (m_choice->confirmed(m_locations[size_t(index)].firstId) ==
            ServerChoice::AfterConfirm::Choose)
            choose(index);
        else
            m_rows->rebindAll();
    });
}

void LocationsScreen::choose(int index) {
    const Location& l = m_locations[size_t(index)];
    const QJsonObject first =
        l.group.value(QStringLiteral("serverdata")).toArray().first().toObject();
    m_choice->choose(records::idOf(first));
    navigateTo(Route::connection(m_serviceId));
    // The switch leaves this screen beneath the new connection screen for good: its row
    // widgets, each with its own style sheets, are made again only if it shows again.
    m_rows->releaseRows();
}
