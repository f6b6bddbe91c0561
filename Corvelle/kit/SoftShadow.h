#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace corvelle {

// A blurred copy of a shape painted under something, drawn at the painter's device resolution.
struct SoftShadow {
    QColor color;
    // The blur's radius in points; the Gaussian's deviation is half of it.
    double radius = 0;
    QPointF offset;

    // Fills the shape's blurred silhouette, moved by the offset.
    void paint(QPainter& painter, const QPainterPath& shape) const;

    // How far beyond the shape, not counting the offset, the blur can leave a mark, in points.
    double reach() const;
};

} // namespace corvelle
