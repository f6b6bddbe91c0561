#pragma once

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>

namespace corvelle::test {

QImage transparentImage(QSize size);

// Adds the shape, widened on every side by `widening` pixels, to an area (an image whose pixels with alpha
// above 0 belong to it).
void cover(QImage& area, const QPainterPath& shape, double widening);

// Pixels drawn in `image` (alpha above 0) where `allowed` has nothing.
QList<QPoint> drawnOutside(const QImage& image, const QImage& allowed);
// Pixels where the two images differ by more than `tolerance` in a channel.
QList<QPoint> differingPixels(const QImage& a, const QImage& b, int tolerance = 0);
// The largest difference of one channel between the two images.
int largestDifference(const QImage& a, const QImage& b);
// Opaque pixels of the area drawn in the accent colour of either scheme, as symbols are.
int accentPixels(const QImage& image, const QRectF& area);

} // namespace corvelle::test
