#include "comman.h"

#include "appcontext.h"
#include "confirmdialog.h"
#include "header.h"
#include "navigator.h"
#include "pictures.h"
#include "platform/tunnelstop.h"
#include "preferencestore.h"
#include "screen.h"
#include "services/servers.h"
#include "services/vpn.h"
#include "settings/setting.h"
#include "signin/login.h"
#include "styling.h"
#include "theme.h"
#include "themeprovider.h"

#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace Comman {

namespace {

struct Item {
    QString label;
    QString icon;
    std::function<void()> action;
};

QString menuStyle(bool dark) {
    const Theme& t = themeFor(dark);
    const QColor bg = t.primaryContainer.isValid() ? t.primaryContainer : t.primary;
    return QStringLiteral("QMenu { background:%1; border:none; padding:4px 0; }"
                          " QMenu::item { color:white; min-height:48px; padding:0 24px 0 12px;"
                          " font-size:15px; }"
                          " QMenu::item:selected { background:rgba(255,255,255,40); }"
                          " QMenu::icon { padding-left:12px; }")
        .arg(styling::rgba(dark ? bg : QColor(0x3F, 0x48, 0x4A)));
}

// Menu icons are drawn 20 by 20, a little larger than the style's small icons.
class MenuIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SmallIconSize)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QMenu* buildMenu(QToolButton* button, Screen* screen, const QList<Item>& items) {
    auto* menu = new QMenu(button);
    auto* iconStyle = new MenuIconStyle;
    iconStyle->setParent(menu);
    menu->setStyle(iconStyle);
    menu->setAccessibleName(QStringLiteral("Menu"));
    for (const Item& item : items) {
        QAction* action = menu->addAction(pictures::icon(item.icon), item.label);
        QObject::connect(action, &QAction::triggered, screen, item.action);
    }
    auto restyle = [menu, screen] { menu->setStyleSheet(menuStyle(screen->isDark())); };
    restyle();
    QObject::connect(screen->context().theme, &ThemeProvider::changed, menu, restyle);
    return menu;
}

QToolButton* makeMenu(Screen* screen, const QList<Item>& items) {
    QToolButton* button = makeIconButton(QStringLiteral("Menu"), nullptr);
    auto restyle = [button, screen] {
        button->setIcon(pictures::icon(screen->isDark() ? QStringLiteral(":/assets/more-light.png")
                                                        : QStringLiteral(":/assets/more.png")));
    };
    restyle();
    QObject::connect(screen->context().theme, &ThemeProvider::changed, button, restyle);
    // The menu is made on the first press: most screens are never asked for it, and a
    // switch leaves many of them alive beneath the one in use.
    QObject::connect(button, &QToolButton::clicked, button, [button, screen, items] {
        auto* menu = button->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        if (!menu)
            menu = buildMenu(button, screen, items);
        // popup() rather than exec(): the menu never runs a nested event loop.
        menu->popup(button->mapToGlobal(
            QPoint(button->width() - menu->sizeHint().width(), button->height())));
    });
    return button;
}

void askSignOut(PreferenceStore& store, Screen* screen) {
    ConfirmDialog* dialog = confirm(screen, QStringLiteral("Logout"),
                                    QStringLiteral("Are you sure you want to logout?"),
                                    QStringLiteral("Cancel"), QStringLiteral("Logout"));
    dialog->setAcceptGuard([&store, screen] { return signOut(store, screen); });
}

void askRefresh(Screen* screen, std::function<Screen*()> make) {
    ConfirmDialog* dialog = confirm(screen, QStringLiteral("Refresh Servers"),
                                    QStringLiteral("Are you sure want to do it?"),
                                    QStringLiteral("Cancel"), QStringLiteral("Yes"));
    QPointer<Screen> guard(screen);
    QObject::connect(dialog, &ConfirmDialog::accepted, screen, [guard, make] {
        if (guard)
            guard->context().navigator->push(make());
    });
}

} // namespace

ConfirmDialog* confirm(Screen* screen, const QString& title, const QString& text,
                       const QString& cancelLabel, const QString& acceptLabel) {
    AppContext& ctx = screen->context();
    auto* dialog = new ConfirmDialog(ctx.window ? ctx.window : screen->window(), title, text,
                                     cancelLabel, acceptLabel, screen->isDark());
    // A dialog belongs to its screen: if the screen is taken down, so is the dialog.
    QObject::connect(screen, &QObject::destroyed, dialog, &ConfirmDialog::dismissQuietly);
    dialog->open();
    return dialog;
}

bool signOut(PreferenceStore& store, Screen* screen) {
    AppContext& ctx = screen->context();
    QString error;
    if (!ctx.tunnelStop->killOpenVpnProcesses(&error)) {
        std::fprintf(stderr, "Failed to stop VPN: '%s'.\n", qPrintable(error));
        return false;
    }
    Navigator* navigator = ctx.navigator;
    AppContext* context = &ctx;
    store.whenOpen(navigator, [navigator, context](PreferenceStore& s) {
        s.removeSessionKeys();
        navigator->push(new LoginScreen(*context));
    });
    return true;
}

QToolButton* moreMenu(PreferenceStore& store, Screen* screen) {
    AppContext* ctx = &screen->context();
    return makeMenu(
        screen, {{QStringLiteral("Setting"), QStringLiteral(":/assets/setting.png"),
                  [ctx] { ctx->navigator->push(new SettingScreen(*ctx)); }},
                 {QStringLiteral("Refresh Servers"), QStringLiteral(":/assets/refresh.png"),
                  [screen, ctx] { askRefresh(screen, [ctx] { return new ServersScreen(*ctx); }); }},
                 {QStringLiteral("Logout"), QStringLiteral(":/assets/logout.png"),
                  [&store, screen] { askSignOut(store, screen); }}});
}

QToolButton* moreMenu1(PreferenceStore& store, Screen* screen) {
    AppContext* ctx = &screen->context();
    return makeMenu(
        screen, {{QStringLiteral("Logout"), QStringLiteral(":/assets/logout.png"),
                  [&store, screen] { askSignOut(store, screen); }},
                 {QStringLiteral("Refresh VPN Services"), QStringLiteral(":/assets/logout.png"),
                  [screen, ctx] { askRefresh(screen, [ctx] { return new VpnScreen(*ctx); }); }}});
}

} // namespace Comman
