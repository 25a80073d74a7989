#pragma once

#include "shell/screen.h"

#include <QJsonArray>
#include <QJsonValue>

class ServerListScreen : public Screen {
    Q_OBJECT
public:
    ServerListScreen(AppContext& context, const QJsonArray& servers, const QJsonValue& locationKey,
                     qint64 serviceId, QWidget* parent = nullptr);
};
