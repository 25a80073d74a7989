#include "pictures.h"

#include <QPixmapCache>

namespace pictures {

namespace {

template <typename Scale> QPixmap cached(const QString& key, const QString& asset, Scale scale) {
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = QPixmap(asset);
    if (!pm.isNull())
        pm = scale(pm);
    QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace

QPixmap scaledToWidth(const QString& asset, int width) {
    return cached(QStringLiteral("%1@w%2").arg(asset).arg(width), asset, [width](const QPixmap& p) {
        return p.scaledToWidth(width, Qt::SmoothTransformation);
    });
}

QPixmap scaled(const QString& asset, QSize size) {
    return cached(QStringLiteral("%1@%2x%3").arg(asset).arg(size.width()).arg(size.height()), asset,
                  [size](const QPixmap& p) {
                      return p.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                  });
}

} // namespace pictures
