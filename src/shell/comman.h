#pragma once

// Callers place the returned button in their header, so they need the whole type.
#include <QToolButton>

class PreferenceStore;
class Screen;
class ConfirmDialog;
class QString;

// The header menus of the screens after sign-in, and sign-out.
namespace Comman {

// "Setting", "Refresh Servers", "Logout": the server screens and the connection screen.
QToolButton* moreMenu(PreferenceStore& store, Screen* screen);
// "Logout", "Refresh VPN Services": the services list and the settings screen.
QToolButton* moreMenu1(PreferenceStore& store, Screen* screen);

// Stops every tunnel of the machine, removes the session keys and opens the sign-in
// screen above the current one. False, with nothing changed, when the stop command
// could not be started.
bool signOut(PreferenceStore& store, Screen* screen);

// A confirmation over the screen's window, opened and returned.
ConfirmDialog* confirm(Screen* screen, const QString& title, const QString& text,
                       const QString& cancelLabel, const QString& acceptLabel);

} // namespace Comman
