#include "accountactions.h"

#include "core/store/preferencestore.h"
#include "core/tunnel/tunnel.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/navigator.h"
#include "ui/shell/screen.h"
#include "ui/widgets/confirmdialog.h"
#include "ui/widgets/connectionlogview.h"

#include <QCoreApplication>
#include <QPointer>

namespace AccountActions {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("AccountActions", text);
}

void askSignOut(Screen* screen) {
    ConfirmDialog* dialog = confirm(screen, tr("Logout"), tr("Are you sure you want to logout?"),
                                    tr("Cancel"), tr("Logout"));
    PreferenceStore* store = screen->context().prefs;
    dialog->setAcceptGuard([store, screen] { return signOut(*store, screen); });
}

void askRefresh(Screen* screen, const Route& route) {
    ConfirmDialog* dialog = confirm(screen, tr("Refresh Servers"),
                                    tr("Are you sure want to do it?"), tr("Cancel"), tr("Yes"));
    QPointer<Screen> guard(screen);
    QObject::connect(dialog, &ConfirmDialog::accepted, screen, [guard, route] {
        if (guard)
            guard->context().navigator->open(route);
    });
}

// One view per window: a second choice brings the open one forward.
void showConnectionLog(Screen* screen) {
    AppContext& ctx = screen->context();
    QWidget* owner = ctx.window ? ctx.window : screen->window();
    auto* view = owner->findChild<ConnectionLogView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view)
        view = new ConnectionLogView(ctx.connectionLog, owner);
    view->show();
    view->raise();
    view->activateWindow();
}

} // namespace

void perform(Screen* screen, HeaderMenu::Item item) {
    switch (item) {
    case HeaderMenu::Item::Setting:
        screen->context().navigator->open(Route::settings());
        return;
    case HeaderMenu::Item::RefreshServers:
        askRefresh(screen, Route::locations());
        return;
    case HeaderMenu::Item::RefreshServices:
        askRefresh(screen, Route::services());
        return;
    case HeaderMenu::Item::ConnectionLog:
        showConnectionLog(screen);
        return;
    case HeaderMenu::Item::Logout:
        askSignOut(screen);
        return;
    }
}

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
    // Our own tunnel ends with the session; nobody else's is touched.
    if (ctx.tunnel)
        ctx.tunnel->disconnectTunnel();
    Navigator* navigator = ctx.navigator;
    store.whenOpen(navigator, [navigator](PreferenceStore& s) {
        s.removeSessionKeys();
        navigator->open(Route::signIn());
    });
    return true;
}

} // namespace AccountActions
