#pragma once

#include "shell/screen.h"

class VpnScreen : public Screen {
    Q_OBJECT
public:
    explicit VpnScreen(AppContext& context, QWidget* parent = nullptr);
};
