#include "servers.h"

ServersScreen::ServersScreen(AppContext& context, QWidget* parent) : Screen(context, parent) {}
