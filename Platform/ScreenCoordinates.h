#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>

namespace corvelle {

// The program's screen coordinates: points, upward, with the origin at the bottom-left corner of the
// primary screen, as every model and geometry uses them.
struct ScreenCoordinates {
    ScreenCoordinates() = delete;

    // From the window system's device pixels (downward, origin at the top-left of the virtual desktop).
    // Without a screen there is nothing to convert against, and the point comes back as it is.
    static QPointF fromNativePixels(QPoint native);

    // From and to Qt's logical pixels (downward, origin at the top-left of the virtual desktop), in which
    // screens and windows are placed.
    static QPointF fromLogical(QPointF logical);
    static QRectF fromLogical(const QRectF& logical);
    static QRectF toLogical(const QRectF& frame);
};

} // namespace corvelle
