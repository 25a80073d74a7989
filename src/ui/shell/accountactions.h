#pragma once

#include "ui/shell/headermenu.h"

class PreferenceStore;
class Screen;
class ConfirmDialog;
class QString;

// What the header menus' choices do, and the confirmations the screens ask for.
namespace AccountActions {

// Setting opens the settings; Refresh asks, then opens the list anew; Logout asks, then
// signs out.
void perform(Screen* screen, HeaderMenu::Item item);

// Ends our tunnel, removes the session keys and opens the sign-in screen above the
// current one. True: the dialog that asked may close.
bool signOut(PreferenceStore& store, Screen* screen);

// A confirmation over the screen's window, opened and returned.
ConfirmDialog* confirm(Screen* screen, const QString& title, const QString& text,
                       const QString& cancelLabel, const QString& acceptLabel);

} // namespace AccountActions
