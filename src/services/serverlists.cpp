#include "serverlists.h"

ServerListScreen::ServerListScreen(AppContext& context, const QJsonArray&, const QJsonValue&,
                                   qint64, QWidget* parent)
    : Screen(context, parent) {}
