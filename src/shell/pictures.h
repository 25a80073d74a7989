#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Our own pictures, decoded and scaled once and shared by every widget that shows them at
// that size. A server switch leaves the older screens alive beneath the new one; without
// sharing, each would hold its own copy of the same logo and button art.
namespace pictures {

QPixmap scaledToWidth(const QString& asset, int width);
// Fits the picture in size, keeping its proportions.
QPixmap scaled(const QString& asset, QSize size);

} // namespace pictures
