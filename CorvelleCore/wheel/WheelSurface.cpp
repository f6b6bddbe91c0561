/*
 * Maps a style's outline from the design square onto a rectangle, with separate factors for width
 * and height.
 */
#include "wheel/WheelSurface.h"

#include "wheel/WheelLayout.h"

#include <QTransform>

namespace corvelle {

QPainterPath WheelSurface::path(const QRectF& rect) const {
    QTransform transform;
    // Points are scaled first and moved afterwards, although the calls stand the other way round,
    // so the rectangle's offset is not scaled.
    transform.translate(rect.x(), rect.y());
    transform.scale(rect.width() / WheelLayout::size, rect.height() / WheelLayout::size);
    QPainterPath scaled = transform.map(WheelLayout::surfacePath(style));
    scaled.setFillRule(Qt::OddEvenFill);
    return scaled;
}

} // namespace corvelle
