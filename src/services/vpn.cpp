#include "vpn.h"

VpnScreen::VpnScreen(AppContext& context, QWidget* parent) : Screen(context, parent) {}
