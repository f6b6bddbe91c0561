#pragma once

#include <QPointF>
#include <QRectF>

namespace corvelle {

// Where the wheel panel goes: a square of the wanted side centred on a point, kept inside a screen's visible
// frame with a margin on every side. Each axis is placed on its own; the square shrinks when the frame is
// too small for it.
struct PanelPlacement {
    PanelPlacement() = delete;

    // Works in either vertical orientation: only each axis's minimum and maximum are used.
    static QRectF frame(QPointF center, double size, const QRectF& screen, double inset);
};

} // namespace corvelle
