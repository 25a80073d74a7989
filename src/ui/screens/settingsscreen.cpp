#include "settingsscreen.h"

#include "core/appversion.h"

#include "core/account/records.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "platform/browserlauncher.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/headermenu.h"
#include "ui/shell/language.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/header.h"
#include "ui/widgets/styling.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/themeprovider.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVersion = QStringLiteral("    ") + appVersion();

QColor bandColor(bool dark) {
    return dark ? darkTheme().secondary : QColor(Qt::white);
}

// A band the user can tap (or reach with Tab and press with Space).
class BandButton : public QAbstractButton {
public:
    explicit BandButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QColor color = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = color;
        if (isDown())
            fill = fill.darker(108);
        p.setPen(hasFocus() ? QPen(QColor(0x61, 0x5D, 0xFC), 2) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

// Paints a plain band the same way as a tappable one.
class BandFrame : public QWidget {
public:
    using QWidget::QWidget;
    QColor color = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

void setBandColor(QWidget* band, const QColor& c) {
    if (auto* b = dynamic_cast<BandButton*>(band))
        b->color = c;
    else if (auto* f = dynamic_cast<BandFrame*>(band))
        f->color = c;
    band->update();
}

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    m_on = QColor(0x61, 0x5D, 0xFC);
    m_off = QColor(0xB8, 0xBC, 0xC8);
    m_knob = Qt::white;
}

void ToggleSwitch::setColors(const QColor& on, const QColor& off, const QColor& knob) {
    m_on = on;
    m_off = off;
    m_knob = knob;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(3, 5, -3, -5);
    p.setPen(hasFocus() ? QPen(QColor(0x61, 0x5D, 0xFC).darker(140), 2) : Qt::NoPen);
    p.setBrush(isChecked() ? m_on : m_off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 4;
    const qreal x = isChecked() ? track.right() - d - 2 : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_knob);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

std::optional<qint64> daysRemaining(const QString& dueDate, const QDateTime& now) {
    const QStringList parts = dueDate.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].trimmed().toInt(&okDay);
    const int month = parts[1].trimmed().toInt(&okMonth);
    const int year = parts[2].trimmed().toInt(&okYear);
    const QDate date(year, month, day);
    if (!okDay || !okMonth || !okYear || !date.isValid())
        return std::nullopt;
    const QDateTime start = date.startOfDay(); // local midnight
    // Integer division drops the fraction toward zero, on both sides of the due date.
    return now.msecsTo(start) / (qint64(24) * 60 * 60 * 1000);
}

SettingsScreen::SettingsScreen(AppContext& context, QWidget* parent, Autostart autostart)
    : Screen(context, parent), m_api(context), m_autostart(std::move(autostart)),
      m_header(new HeaderBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    m_header->setTitle(tr("Settings"));
    m_header->setTrailing(HeaderMenu::forAccount(this));
    connect(m_header, &HeaderBar::backClicked, this,
            [this] { this->context().navigator->pop(this); });

    auto* scroll = new QScrollArea(this);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("settingsColumn"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(10);
    styling::seeThrough(scroll, page);
    layout->addWidget(scroll, 1);

    addSectionTitle(column, tr("Account Details"));
    m_emailBand = addBand(column, false, QStringLiteral("profile"), tr("Email ID"), 55);
    m_servicesBand = addBand(column, true, QStringLiteral("service"), tr("Manage Services"), 55);
    m_servicesArrow = new QLabel(m_servicesBand.band);
    m_servicesArrow->setPixmap(QPixmap(QStringLiteral(":/assets/arrow.png"))
                                   .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_servicesArrow->setAccessibleName(tr("More services"));
    m_servicesBand.band->layout()->addWidget(m_servicesArrow);
    m_devicesBand =
        addBand(column, false, QStringLiteral("smart-devices"), tr("Active Devices"), 55);
    m_expiryBand = addBand(column, false, QStringLiteral("expired"), tr("Expires On"), 55);
    auto* remaining = new QVBoxLayout;
    remaining->setSpacing(0);
    m_days = new QLabel(m_expiryBand.band);
    m_remains = new QLabel(tr("remains"), m_expiryBand.band);
    m_remains->setAccessibleName(m_remains->text());
    m_days->setAlignment(Qt::AlignRight);
    m_remains->setAlignment(Qt::AlignRight);
    remaining->addWidget(m_days);
    remaining->addWidget(m_remains);
    static_cast<QHBoxLayout*>(m_expiryBand.band->layout())->addLayout(remaining);

    column->addSpacing(8);
    addSectionTitle(column, tr("VPN Settings"));
    Band protocol = addBand(column, false, QStringLiteral("shield"), tr("VPN Protocols"), 60);
    protocol.value->setText(tr("Automatic"));

    column->addSpacing(8);
    addSectionTitle(column, tr("App Informations"));
    Band terms = addBand(column, true, QStringLiteral("term"), tr("Terms of Service"), 55);
    Band privacy = addBand(column, true, QStringLiteral("privacy"), tr("Privacy Policy"), 55);
    Band theme = addBand(column, false, QStringLiteral("theme"), tr("Theme"), 55);
    m_themeSwitch = new ToggleSwitch(theme.band);
    m_themeSwitch->setAccessibleName(tr("Theme"));
    m_themeSwitch->setToolTip(tr("Theme"));
    theme.band->layout()->addWidget(m_themeSwitch);
    const QString startLabel = tr("Start Tolvara when I sign in");
    Band start = addBand(column, false, QStringLiteral("smalllogo"), startLabel, 55);
    m_autostartSwitch = new ToggleSwitch(start.band);
    m_autostartSwitch->setAccessibleName(startLabel);
    m_autostartSwitch->setToolTip(startLabel);
    start.band->layout()->addWidget(m_autostartSwitch);
    m_languageBand = addBand(column, true, QStringLiteral("language"), tr("Language"), 55);
    Band version = addBand(column, false, QStringLiteral("version"), tr("Version"), 55);
    version.value->setText(kVersion);
    version.value->setAccessibleName(kVersion.trimmed());
    column->addStretch();

    // Keyboard order follows the column.
    setTabOrder(m_servicesBand.band, terms.band);
    setTabOrder(terms.band, privacy.band);
    setTabOrder(privacy.band, m_themeSwitch);
    setTabOrder(m_themeSwitch, m_autostartSwitch);
    setTabOrder(m_autostartSwitch, m_languageBand.band);

    connect(static_cast<QAbstractButton*>(m_servicesBand.band), &QAbstractButton::clicked, this,
            [this] { navigateTo(Route::services()); });
    connect(static_cast<QAbstractButton*>(terms.band), &QAbstractButton::clicked, this,
            [this] { openPage(QStringLiteral("/terms-conditions")); });
    connect(static_cast<QAbstractButton*>(privacy.band), &QAbstractButton::clicked, this,
            [this] { openPage(QStringLiteral("/privacy-policy")); });
    connect(m_themeSwitch, &QAbstractButton::clicked, this, [this](bool dark) {
        // The whole client follows at once; the choice is kept for the next start.
        this->context().theme->toggleTheme(dark);
        render();
        prefs().whenOpen(this, [dark](PreferenceStore& store) { store.set(Keys::darkmode, dark); });
    });

    connect(m_autostartSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        QString error;
        if (!m_autostart.setEnabled(on, &error) && this->context().notices)
            this->context().notices->show(
                tr("Tolvara could not change whether it starts when you sign in. %1").arg(error));
        // The switch shows the entry as it now is, so a change that failed turns it back.
        render();
    });

    connect(static_cast<QAbstractButton*>(m_languageBand.band), &QAbstractButton::clicked, this,
            &SettingsScreen::chooseLanguage);

    render();
    prefs().whenOpen(this, [this](PreferenceStore& store) {
        m_languageChoice = store.value(Keys::language);
        m_webBase = this->context().config.value(QLatin1String(Config::BaseUrl));
        m_email = store.value(Keys::email);
        m_serviceId = store.get(Keys::serviceid);
        m_userId = store.get(Keys::userid);
        // From now on the services list offers its way back here.
        store.remove(Keys::firsttimelogin);
        m_numberOfServices = store.value(Keys::numberofservices);
        render();
        getServiceDetail(store);
    });
}

QString SettingsScreen::languageShown() const {
    if (m_languageChoice.isEmpty())
        return tr("System");
    for (const Language::Shipped& language : Language::shipped()) {
        if (language.code == m_languageChoice)
            return language.nativeName;
    }
    return tr("System");
}

void SettingsScreen::chooseLanguage() {
    // The languages by their own names, so each reader finds theirs; "System" follows the
    // desktop's language.
    QMenu menu(this);
    menu.setAccessibleName(tr("Language"));
    QAction* system = menu.addAction(tr("System"));
    system->setCheckable(true);
    system->setChecked(m_languageChoice.isEmpty());
    system->setData(QString());
    menu.addSeparator();
    for (const Language::Shipped& language : Language::shipped()) {
        QAction* item = menu.addAction(language.nativeName);
        item->setCheckable(true);
        item->setChecked(m_languageChoice == language.code);
        item->setData(language.code);
    }
    QWidget* band = m_languageBand.band;
    QAction* picked = menu.exec(band->mapToGlobal(QPoint(band->width() / 2, band->height())));
    if (!picked)
        return;
    const QString code = picked->data().toString();
    prefs().whenOpen(&prefs(), [code](PreferenceStore& store) {
        if (code.isEmpty())
            store.remove(Keys::language);
        else
            store.set(Keys::language, code);
        store.flush();
    });
    // Every screen, this one too, is built again in the new language.
    Language::apply(code);
}

QLabel* SettingsScreen::addSectionTitle(QVBoxLayout* column, const QString& title) {
    auto* label = new QLabel(title);
    label->setAccessibleName(title);
    column->addSpacing(4);
    column->addWidget(label);
    m_sectionTitles.append(label);
    return label;
}

SettingsScreen::Band SettingsScreen::addBand(QVBoxLayout* section, bool clickable,
                                             const QString& icon, const QString& label,
                                             int height) {
    QWidget* band = clickable ? static_cast<QWidget*>(new BandButton(nullptr))
                              : static_cast<QWidget*>(new BandFrame(nullptr));
    band->setFixedHeight(height);
    band->setAccessibleName(label);
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(14, 6, 14, 6);
    h->setSpacing(14);
    Band b{band, new QLabel(band), new QLabel(label, band), new QLabel(band), height};
    b.icon->setPixmap(QPixmap(QStringLiteral(":/assets/%1.png").arg(icon))
                          .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    b.icon->setFixedSize(30, 30);
    b.icon->setProperty("asset", QStringLiteral(":/assets/%1.png").arg(icon));
    b.label->setAccessibleName(label);
    h->addWidget(b.icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch();
    texts->addWidget(b.label);
    texts->addWidget(b.value);
    texts->addStretch();
    h->addLayout(texts, 1);
    section->addWidget(band);
    m_bands.append(b);
    return b;
}

void SettingsScreen::getServiceDetail(PreferenceStore& store) {
    Q_UNUSED(store); // the token is read from it by the client at the moment of sending
    const QString null = QStringLiteral("null");
    m_api.serviceDetail(
        m_serviceId.value_or(null), m_userId.value_or(null), this, [this](const ApiAnswer& answer) {
            if (!answer.success()) {
                // Nothing for the user here: the placeholders stay.
                if (const auto message = answer.readable ? answer.message() : std::nullopt)
                    qInfo().noquote() << "Service detail not loaded:" << *message;
                return;
            }
            applyDetail(answer.body.value(QStringLiteral("service")).toObject());
        });
}

void SettingsScreen::applyDetail(const QJsonObject& service) {
    const QJsonValue due = service.value(QStringLiteral("next_due_date"));
    const QJsonValue title =
        service.value(QStringLiteral("products")).toObject().value(QStringLiteral("title"));
    const QJsonValue online = service.value(QStringLiteral("onlineusers"));
    const QJsonValue max = service.value(QStringLiteral("max_connections"));
    // An answer of the wrong shape is treated like one that never came.
    if (!due.isString() || !title.isString() || !online.isDouble() || !max.isDouble())
        return;
    m_dueDate = due.toString();
    const std::optional<qint64> days = daysRemaining(m_dueDate, this->context().clock->now());
    if (days) {
        m_productTitle = title.toString();
        m_daysRemaining = QString::number(*days);
        m_daysCount = int(*days);
        m_activeDevices = records::textForm(online) + QLatin1Char('/') + records::textForm(max);
    }
    render();
}

void SettingsScreen::openPage(const QString& path) {
    if (!this->context().browser->open(api::webPageUrl(m_webBase, path)) && this->context().notices)
        this->context().notices->show(tr("Could not launch"));
}

void SettingsScreen::render() {
    const bool dark = isDark();
    m_header->render(dark);

    auto section = styling::bodyText(dark);
    section.weight = 600;
    for (QLabel* t : std::as_const(m_sectionTitles))
        styling::apply(t, section);
    for (const Band& b : std::as_const(m_bands)) {
        setBandColor(b.band, bandColor(dark));
        styling::apply(b.label, styling::darkText(dark));
        styling::apply(b.value, styling::tinyTextOnAccent(dark));
    }

    m_emailBand.value->setText(m_email);
    m_servicesBand.value->setText(m_productTitle);
    m_servicesArrow->setVisible(m_numberOfServices > 1);
    m_devicesBand.value->setText(m_activeDevices.isEmpty() ? QStringLiteral("0/0")
                                                           : m_activeDevices);
    m_expiryBand.value->setText(m_dueDate);
    m_languageBand.value->setText(languageShown());
    for (const Band& b : std::as_const(m_bands)) {
        b.value->setVisible(!b.value->text().isEmpty());
        b.value->setAccessibleName(b.value->text().trimmed());
    }
    // Qt's plural forms count from zero; a service past its due date shows its negative
    // count as it always did.
    m_days->setText(m_daysCount >= 0 ? tr("%n Days", nullptr, m_daysCount)
                                     : m_daysRemaining + tr(" Days"));
    m_days->setAccessibleName(m_days->text());
    styling::apply(m_days, styling::smallTextOnAccent(dark));
    styling::apply(m_remains, styling::smallTextOnAccent(dark));

    m_themeSwitch->setChecked(dark);
    m_themeSwitch->setColors(QColor(0x61, 0x5D, 0xFC), QColor(0xB8, 0xBC, 0xC8), Qt::white);
    // Read each time: the user may have added or removed the entry elsewhere.
    m_autostartSwitch->setChecked(m_autostart.isEnabled());
}
