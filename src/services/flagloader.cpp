#include "flagloader.h"

#include <QLabel>
#include <QPixmap>

FlagLoader::FlagLoader(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network) {}

QString FlagLoader::addressOf(const QJsonValue& flag) const {
    return scheme + flag.toString();
}

void FlagLoader::show(QLabel* target, const QJsonValue&, QSize size) {
    target->setPixmap(QPixmap(QStringLiteral(":/assets/nolocation.png"))
                          .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
