#pragma once

#include "shell/screen.h"

class SettingScreen : public Screen {
    Q_OBJECT
public:
    explicit SettingScreen(AppContext& context, QWidget* parent = nullptr);
};
