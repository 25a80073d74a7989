#include "connectionscreen.h"

#include "core/account/records.h"
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/headermenu.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/connectbutton.h"
#include "ui/widgets/flagloader.h"
#include "ui/widgets/header.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/styling.h"
#include "ui/widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

QPixmap noLocationPicture() {
    return pictures::scaledToWidth(QStringLiteral(":/assets/nolocation.png"), 20);
}
} // namespace

// A server shown as one tappable row: flag, name, address, and optionally the arrow.
// Its accessible name is the name it shows; the address is its description.
class ServerTile : public QAbstractButton {
public:
    ServerTile(const QString& objectName, QSize flagSize, bool arrow, QWidget* parent)
        : QAbstractButton(parent), m_flagSize(flagSize), m_flag(new QLabel(this)),
          m_name(new QLabel(this)), m_ip(new QLabel(this)) {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(60);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 12, 4);
        row->setSpacing(10);
        m_flag->setFixedSize(flagSize.width(), std::max(flagSize.height(), 20));
        m_flag->setAlignment(Qt::AlignCenter);
        row->addWidget(m_flag);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addStretch();
        texts->addWidget(m_name);
        texts->addWidget(m_ip);
        texts->addStretch();
        row->addLayout(texts, 1);
        if (arrow) {
            auto* a = new QLabel(this);
            a->setPixmap(pictures::scaled(QStringLiteral(":/assets/arrow.png"), QSize(20, 20)));
            a->setFixedSize(20, 20);
            row->addWidget(a);
        }
        for (QLabel* l : findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void display(AppContext& ctx, const QJsonValue& flag, const QString& name, const QString& ip,
                 bool dark, int nameSize, int ipSize) {
        // Most redraws change nothing here; styles and pictures are costly to set again.
        if (m_shown && flag == m_shownFlag && name == m_name->text() && ip == m_ip->text() &&
            dark == m_dark)
            return;
        m_shown = true;
        m_shownFlag = flag;
        if (flag.isString() && !flag.toString().isEmpty() && ctx.flags)
            ctx.flags->show(m_flag, flag, m_flagSize);
        else
            m_flag->setPixmap(noLocationPicture());
        m_name->setText(name);
        m_ip->setText(ip);
        auto nameStyle = styling::bodyText(dark);
        nameStyle.size = nameSize;
        nameStyle.weight = 600;
        auto ipStyle = styling::smallText(dark);
        ipStyle.size = ipSize;
        styling::apply(m_name, nameStyle);
        styling::apply(m_ip, ipStyle);
        setText(name);
        setAccessibleName(name);
        setAccessibleDescription(ip);
        m_dark = dark;
        update();
    }

    QString name() const { return m_name->text(); }
    QString ip() const { return m_ip->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_dark ? QColor(255, 255, 255, 60) : QColor(255, 255, 255, 200);
        p.setPen(hasFocus() ? QPen(QColor(0x61, 0x5D, 0xFC), 2) : QPen(Qt::NoPen));
        p.setBrush(isDown() ? fill.darker(110) : fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !event->isAutoRepeat()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QSize m_flagSize;
    QLabel* m_flag;
    QLabel* m_name;
    QLabel* m_ip;
    bool m_dark = false;
    bool m_shown = false;
    QJsonValue m_shownFlag;
};

ConnectionScreen::ConnectionScreen(AppContext& context, const QJsonObject& service, QWidget* parent)
    : Screen(context, parent), m_record(service),
      m_argId(service.value(QStringLiteral("id")).toInteger()) {
    open();
}

ConnectionScreen::ConnectionScreen(AppContext& context, qint64 serviceId, QWidget* parent)
    : Screen(context, parent), m_argId(serviceId), m_bareId(true) {
    open();
}

ConnectionScreen::~ConnectionScreen() = default;

void ConnectionScreen::open() {
    AppContext& ctx = context();
    // The tray names the server of the newest connection screen.
    if (ctx.navigator) {
        for (Screen* s : ctx.navigator->screens()) {
            if (auto* older = qobject_cast<ConnectionScreen*>(s); older && older != this)
                older->stopPublishing();
        }
    }

    m_tunnel = ctx.tunnel;
    m_sweep = new SmartLocationSweep(*ctx.ping, this);
    m_refresh = new ServiceRefresh(ctx, *m_tunnel, *m_sweep, m_record, m_argId, m_bareId, this);
    m_ringAnimation = new QVariantAnimation(this);
    m_ringAnimation->setStartValue(0.0);
    m_ringAnimation->setEndValue(1.0);
    m_ringAnimation->setDuration(std::max(1, ctx.timings.ringCycleMs));
    m_ringAnimation->setLoopCount(-1);

    build();

    connect(m_tunnel, &Tunnel::changed, this, &ConnectionScreen::render);
    if (ctx.status) {
        // The tray's Connect takes the button's path, on the screen that knows the service
        // (its Disconnect goes to the tunnel itself).
        connect(ctx.status, &ConnectionStatus::connectRequested, this, [this] {
            if (!isTakenDown() && context().status->isPublisher(this) && m_refresh->ready() &&
                !m_tunnel->connecting() && !m_tunnel->connected())
                onConnectTapped();
        });
    }
    connect(m_refresh, &ServiceRefresh::changed, this, &ConnectionScreen::render);
    connect(m_sweep, &SmartLocationSweep::smartLocationsChanged, this, &ConnectionScreen::render);
    connect(m_tunnel, &Tunnel::successRecorded, m_refresh, &ServiceRefresh::setRecentToServer);
    connect(m_tunnel, &Tunnel::ringRunningChanged, this, [this](bool running) {
        if (running)
            m_ringAnimation->start();
        else
            m_ringAnimation->stop();
        if (running && isCovered())
            m_ringAnimation->pause();
    });
    connect(m_ringAnimation, &QVariantAnimation::valueChanged, this, &ConnectionScreen::updateRing);
    if (m_tunnel->ringRunning())
        m_ringAnimation->start();
    connect(m_refresh, &ServiceRefresh::unauthenticated, this, [this] {
        if (!isTakenDown())
            replaceWith(Route::signIn());
    });

    render();

    m_refresh->start(this);
}

void ConnectionScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_header = new HeaderBar(this);
    m_header->setBackVisible(false);
    m_header->setTrailing(HeaderMenu::forConnection(this));
    outer->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("connectionContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 0);

    m_spinner = new Spinner(100, content);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_body = new QWidget(content);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    m_logo = new QLabel(m_body);
    m_logo->setAccessibleName(QStringLiteral("Tolvara"));
    body->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_timeTitle = new QLabel(tr("Connected Time"), m_body);
    m_timeTitle->setAccessibleName(m_timeTitle->text());
    body->addWidget(m_timeTitle, 0, Qt::AlignHCenter);
    m_time = new QLabel(m_body);
    m_time->setObjectName(QStringLiteral("connectedTime"));
    body->addWidget(m_time, 0, Qt::AlignHCenter);
    m_connect =
        new ConnectButton(context().timings.ringCycleMs, context().timings.rippleDelayMs, m_body);
    body->addWidget(m_connect, 0, Qt::AlignHCenter);
    m_current = new ServerTile(QStringLiteral("currentServerRow"), QSize(30, 25), true, m_body);
    body->addWidget(m_current);

    auto* titles = new QHBoxLayout;
    m_recentTitle = new QLabel(tr("Recent Location"), m_body);
    m_smartTitle = new QLabel(tr("Smart Location"), m_body);
    for (QLabel* l : {m_recentTitle, m_smartTitle}) {
        l->setAccessibleName(l->text());
        titles->addWidget(l, 1);
    }
    body->addLayout(titles);
    auto* shortcuts = new QHBoxLayout;
    m_recent = new ServerTile(QStringLiteral("recentLocation"), QSize(20, 20), false, m_body);
    m_smart = new ServerTile(QStringLiteral("smartLocation"), QSize(20, 20), false, m_body);
    shortcuts->addWidget(m_recent, 1);
    shortcuts->addWidget(m_smart, 1);
    body->addLayout(shortcuts);
    m_bottomSpace = new QWidget(m_body);
    body->addWidget(m_bottomSpace);
    column->addWidget(m_body);
    column->addStretch();
    styling::seeThrough(m_scroll, content);
    outer->addWidget(m_scroll, 1);

    // Tab order follows the reading order.
    setTabOrder(m_connect, m_current);
    setTabOrder(m_current, m_recent);
    setTabOrder(m_recent, m_smart);

    connect(m_connect, &QAbstractButton::clicked, this, &ConnectionScreen::onConnectTapped);
    connect(m_current, &QAbstractButton::clicked, this, &ConnectionScreen::onCurrentServerTapped);
    connect(m_recent, &QAbstractButton::clicked, this, &ConnectionScreen::onRecentTapped);
    connect(m_smart, &QAbstractButton::clicked, this, &ConnectionScreen::onSmartTapped);
}

QString ConnectionScreen::statusText() const {
    if (m_tunnel->connecting())
        return tr("Connecting...");
    if (m_tunnel->reconnecting())
        return tr("Reconnecting...");
    if (m_tunnel->connected())
        return tr("Tap to Disconnect");
    return tr("Tap to Connect");
}

QString ConnectionScreen::timeText() const {
    return formatConnectedTime(m_tunnel->connectedTime());
}

void ConnectionScreen::render() {
    if (!m_body)
        return;
    const bool dark = isDark();
    const Theme& theme = themeFor(dark);
    if (m_styledDark != dark) {
        m_styledDark = dark;
        m_header->render(dark);
        styling::apply(m_timeTitle, styling::bodyText(dark));
        auto timeStyle = styling::bodyText(dark);
        timeStyle.size = 30;
        timeStyle.weight = 700;
        styling::apply(m_time, timeStyle);
        for (QLabel* l : {m_recentTitle, m_smartTitle})
            styling::apply(l, styling::bodyText(dark));
    }
    const bool loading = m_refresh->loading();
    m_spinner->setVisible(loading);
    m_spinner->setColor(theme.secondary);
    m_body->setVisible(!loading);

    const QString logo =
        dark ? QStringLiteral(":/assets/logo.png") : QStringLiteral(":/assets/logoblack.png");
    if (m_logo->property("asset").toString() != logo) {
        m_logo->setPixmap(pictures::scaledToWidth(logo, 200));
        m_logo->setProperty("asset", logo);
    }
    m_time->setText(timeText());
    m_time->setAccessibleName(m_time->text());

    m_connect->setStatusText(statusText());
    publishStatus();
    m_connect->setConnected(m_tunnel->connected());
    m_connect->setRippleColor(theme.secondary);
    updateRing();

    AppContext& ctx = context();
    const QJsonArray servers = m_refresh->servers();
    if (!servers.isEmpty()) {
        const QJsonObject current = m_refresh->serverAt(m_refresh->currentIndex());
        m_current->display(ctx, current.value(QStringLiteral("flag")),
                           records::textForm(current.value(QStringLiteral("server_name"))),
                           records::textForm(current.value(QStringLiteral("server_ip"))), dark, 16,
                           12);
        const QJsonObject recent = m_refresh->serverAt(m_refresh->recentIndex());
        m_recent->display(ctx, recent.value(QStringLiteral("flag")),
                          records::textForm(recent.value(QStringLiteral("server_name"))),
                          records::textForm(recent.value(QStringLiteral("server_ip"))), dark, 14,
                          12);
    } else {
        m_current->display(ctx, QJsonValue(), tr("No location"), tr("No location"), dark, 16, 12);
        m_recent->display(ctx, QJsonValue(), tr("No location"), tr("No location"), dark, 14, 12);
    }

    const QJsonArray smart = m_sweep->smartLocations();
    const QJsonObject best = smart.isEmpty() ? QJsonObject() : smart.first().toObject();
    const QJsonValue time = best.value(QStringLiteral("time"));
    const bool showBest = !smart.isEmpty() && time.isDouble() && time.toDouble() != 0;
    m_smart->display(
        ctx, best.value(QStringLiteral("flag")),
        showBest ? records::textForm(best.value(QStringLiteral("server_name"))) : tr("No location"),
        showBest ? records::textForm(best.value(QStringLiteral("ip"))) : tr("No location"), dark,
        14, 12);

    m_bottomSpace->setFixedHeight((ctx.window ? ctx.window->height() : height()) / 20);
}

void ConnectionScreen::updateRing() {
    m_connect->setRingProgress(m_tunnel->connecting() ? m_ringAnimation->currentValue().toDouble()
                                                      : 1.0);
}

void ConnectionScreen::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    if (m_bottomSpace)
        m_bottomSpace->setFixedHeight((context().window ? context().window->height() : height()) /
                                      20);
}

void ConnectionScreen::setCovered(bool covered) {
    Screen::setCovered(covered);
    m_connect->setAnimationsAllowed(!covered);
    if (covered && m_ringAnimation->state() == QAbstractAnimation::Running)
        m_ringAnimation->pause();
    else if (!covered && m_ringAnimation->state() == QAbstractAnimation::Paused)
        m_ringAnimation->resume();
    // Nobody sees the smart location of a covered screen, and a switch leaves the older
    // screens covered for good: their pings would only compete with the new screen's. One
    // cut short runs again when the screen shows again.
    if (covered && m_sweep->isRunning()) {
        m_sweep->stop();
        m_sweepInterrupted = true;
    } else if (!covered && m_sweepInterrupted && !isTakenDown()) {
        m_sweepInterrupted = false;
        m_sweep->smartLocationPing(m_refresh->servers());
    }
}

void ConnectionScreen::takeDown() {
    Screen::takeDown();
    m_ringAnimation->stop();
    m_connect->setAnimationsAllowed(false);
    m_sweep->stop();
    m_refresh->takeDown();
    disconnect(m_tunnel, nullptr, this, nullptr);
    if (context().status)
        context().status->withdraw(this);
}

void ConnectionScreen::publishStatus() {
    ConnectionStatus* status = context().status;
    if (!status || isTakenDown() || !m_publishing)
        return;
    using State = ConnectionStatus::State;
    State state = m_refresh->ready() ? State::Disconnected : State::NoService;
    if (m_tunnel->connecting())
        state = State::Connecting;
    else if (m_tunnel->reconnecting())
        state = State::Reconnecting;
    else if (m_tunnel->connected())
        state = State::Connected;
    const QString server = m_refresh->servers().isEmpty()
                               ? QString()
                               : records::textForm(m_refresh->serverAt(m_refresh->currentIndex())
                                                       .value(QStringLiteral("server_name")));
    status->publish(this, state, server, std::max<qint64>(0, m_tunnel->connectedTime()));
}

void ConnectionScreen::stopPublishing() {
    m_publishing = false;
    if (context().status)
        context().status->withdraw(this);
}

void ConnectionScreen::onConnectTapped() {
    if (m_tunnel->connecting()) {
        if (context().notices)
            context().notices->show(tr("Already connecting to VPN."), context().timings.noticeMs);
        return;
    }
    if (m_tunnel->connected()) {
        m_tunnel->disconnectTunnel();
        return;
    }
    // Without a loaded service there are no credentials yet: the connect waits for a load.
    m_refresh->connectWhenReady();
}

void ConnectionScreen::onRecentTapped() {
    if (m_tunnel->switching() || m_refresh->recentIndex() == 0)
        return;
    m_refresh->requestSwitch(records::idOf(m_refresh->serverAt(m_refresh->recentIndex())));
}

void ConnectionScreen::onSmartTapped() {
    const QJsonArray smart = m_sweep->smartLocations();
    if (m_tunnel->switching() || smart.isEmpty())
        return;
    m_refresh->requestSwitch(records::idOf(smart.first().toObject()));
}

void ConnectionScreen::onCurrentServerTapped() {
    navigateTo(Route::locations());
}
