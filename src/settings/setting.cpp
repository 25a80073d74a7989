#include "setting.h"

SettingScreen::SettingScreen(AppContext& context, QWidget* parent) : Screen(context, parent) {}
