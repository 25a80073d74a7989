#pragma once

#include "shell/screen.h"

class ServersScreen : public Screen {
    Q_OBJECT
public:
    explicit ServersScreen(AppContext& context, QWidget* parent = nullptr);
};
