#pragma once

#include "wheel/WheelStyle.h"

#include <QPainterPath>
#include <QRectF>

namespace corvelle {

// A style's outline scaled from the 520-point design square into any rectangle; a rectangle that is not
// square stretches it. Fill it with the even-odd rule.
struct WheelSurface {
    WheelStyle style;

    QPainterPath path(const QRectF& rect) const;
};

} // namespace corvelle
