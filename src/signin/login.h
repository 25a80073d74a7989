#pragma once

#include "shell/screen.h"

class LoginScreen : public Screen {
    Q_OBJECT
public:
    explicit LoginScreen(AppContext& context, QWidget* parent = nullptr);
};
