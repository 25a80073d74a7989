#include "trayicon.h"

#include "core/tunnel/tunneloutput.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/windowsetup.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

QString pictureAsset(TrayIcon::Picture picture) {
    switch (picture) {
    case TrayIcon::Picture::Disconnected:
        return QStringLiteral(":/assets/tray-disconnected.png");
    case TrayIcon::Picture::Connecting:
        return QStringLiteral(":/assets/tray-connecting.png");
    case TrayIcon::Picture::Connected:
        return QStringLiteral(":/assets/tray-connected.png");
    }
    return {};
}

// The menu opens on the panel, not in the window: the style's own colours. A disabled item
// is greyed out by mixing its text into the background ourselves, because the Windows
// style hands back the application's palette as its own, and the window's palette
// colours every state alike.
QPalette panelMenuPalette(const QStyle& style) {
    QPalette p = style.standardPalette();
    const QColor back = p.color(QPalette::Active, QPalette::Window);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        const QColor text = p.color(QPalette::Active, role);
        p.setColor(QPalette::Disabled, role,
                   QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                          (text.blue() + back.blue()) / 2));
    }
    return p;
}

} // namespace

TrayIcon::Look TrayIcon::lookOf(ConnectionStatus::State state, const QString& serverName,
                                qint64 connectedTime) {
    using State = ConnectionStatus::State;
    switch (state) {
    case State::Unavailable:
        // No connection screen counts: whether a tunnel still runs is not known here.
        return {Picture::Disconnected, tr("Tolvara"), tr("Connect"), false, false};
    case State::Disconnected:
        return {Picture::Disconnected, tr("Tolvara: Disconnected"), tr("Connect"), true, false};
    case State::NoService:
        // A connect now would have no credentials to answer OpenVPN with.
        return {Picture::Disconnected, tr("Tolvara: Disconnected"), tr("Connect"), false, false};
    case State::Connecting:
        return {Picture::Connecting, tr("Tolvara: Connecting..."), tr("Disconnect"), true, true};
    case State::Reconnecting:
        return {Picture::Connecting, tr("Tolvara: Reconnecting..."), tr("Disconnect"), true, true};
    case State::Connected: {
        const QString time = formatConnectedTime(connectedTime);
        const QString tip = serverName.isEmpty()
                                ? tr("Tolvara: Connected (%1)").arg(time)
                                : tr("Tolvara: Connected to %1 (%2)").arg(serverName, time);
        return {Picture::Connected, tip, tr("Disconnect"), true, true};
    }
    }
    return {Picture::Disconnected, tr("Tolvara"), tr("Connect"), false, false};
}

std::optional<QString> TrayIcon::notificationFor(ConnectionStatus::Outcome outcome,
                                                 const QString& text, const QString& serverName,
                                                 bool windowActive) {
    // The window shows every outcome in its notice bar; a notification on top would say
    // the same thing twice.
    if (windowActive)
        return std::nullopt;
    using Outcome = ConnectionStatus::Outcome;
    switch (outcome) {
    case Outcome::Connected:
        return serverName.isEmpty() ? tr("Connected") : tr("Connected to %1").arg(serverName);
    case Outcome::Disconnected:
        return tr("Disconnected");
    case Outcome::Failed: {
        // The tunnel reports outcomes without the details its notices may carry.
        return text.isEmpty() ? tr("Could not connect") : text;
    }
    case Outcome::Reconnecting:
        return tr("Reconnecting...");
    case Outcome::Back:
        return serverName.isEmpty() ? tr("Connected again")
                                    : tr("Connected again to %1").arg(serverName);
    }
    return std::nullopt;
}

TrayIcon::TrayIcon(AppContext& context, QWidget* window, QObject* parent)
    : QObject(parent), m_ctx(context), m_window(window), m_menu(std::make_unique<QMenu>()),
      m_icon(new QSystemTrayIcon(this)) {
    m_menu->setPalette(panelMenuPalette(*m_menu->style()));
    // No mnemonics: each item's text is also its accessible name; arrows and Return work.
    m_show = m_menu->addAction(QString());
    m_toggle = m_menu->addAction(QString());
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QString());
    retranslate();
    // A widget of its own: it hears of a change of language, which the window's
    // screens follow too.
    m_menu->installEventFilter(this);
    connect(m_show, &QAction::triggered, this, [this] { WindowSetup::bringToFront(m_window); });
    connect(m_toggle, &QAction::triggered, this, &TrayIcon::toggle);
    // The way the window's close goes: the window stores what it keeps, the client ends,
    // and a running tunnel stays up.
    connect(m_quit, &QAction::triggered, m_window, &QWidget::close);
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    WindowSetup::bringToFront(m_window);
            });
    connect(m_ctx.status, &ConnectionStatus::changed, this, &TrayIcon::render);
    connect(m_ctx.status, &ConnectionStatus::happened, this, &TrayIcon::onHappened);
    render();
    m_icon->show();
}

void TrayIcon::retranslate() {
    m_menu->setAccessibleName(tr("Tolvara"));
    m_show->setText(tr("Show Tolvara"));
    m_quit->setText(tr("Quit"));
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_menu.get() && event->type() == QEvent::LanguageChange) {
        retranslate();
        // The tooltip is compared before it is set: a new language must replace it.
        m_icon->setToolTip(QString());
        render();
    }
    return QObject::eventFilter(watched, event);
}

TrayIcon::~TrayIcon() {
    // The icon goes first: it must not outlive the menu it shows.
    delete m_icon;
}

void TrayIcon::render() {
    const ConnectionStatus& status = *m_ctx.status;
    const Look look = lookOf(status.state(), status.serverName(), status.connectedTime());
    // The counter publishes every second; only the tooltip follows it.
    if (m_picture != look.picture) {
        m_picture = look.picture;
        m_icon->setIcon(pictures::icon(pictureAsset(look.picture)));
    }
    if (m_icon->toolTip() != look.toolTip)
        m_icon->setToolTip(look.toolTip);
    m_toggle->setText(look.toggleText);
    m_toggle->setEnabled(look.toggleEnabled);
}

void TrayIcon::toggle() {
    // The state now decides, not the one the menu was drawn for; and an item a menu shows
    // disabled can still be triggered from outside it.
    const ConnectionStatus& status = *m_ctx.status;
    const Look look = lookOf(status.state(), status.serverName(), status.connectedTime());
    if (!look.toggleEnabled)
        return;
    if (look.toggleDisconnects)
        m_ctx.status->requestDisconnect();
    else
        m_ctx.status->requestConnect();
}

void TrayIcon::onHappened(ConnectionStatus::Outcome outcome, const QString& text) {
    const std::optional<QString> message =
        notificationFor(outcome, text, m_ctx.status->serverName(), windowActive());
    if (!message)
        return;
    const auto kind = outcome == ConnectionStatus::Outcome::Failed ? QSystemTrayIcon::Warning
                                                                   : QSystemTrayIcon::Information;
    m_icon->showMessage(tr("Tolvara"), *message, kind, m_ctx.timings.noticeMs);
}

bool TrayIcon::windowActive() const {
    if (m_window->isMinimized())
        return false;
    // A dialog of the window counts: the user is looking at the client.
    for (const QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        if (w == m_window)
            return true;
    }
    return false;
}
