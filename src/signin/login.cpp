#include "login.h"

LoginScreen::LoginScreen(AppContext& context, QWidget* parent) : Screen(context, parent) {}
