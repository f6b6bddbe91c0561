#include "wheel/PanelPlacement.h"

#include <algorithm>

namespace corvelle {

namespace {

struct Span {
    double origin;
    double length;
};

// One axis: the length fits between the margins, and the far edge wins when both edges would be crossed.
Span place(double center, double size, double screenMin, double screenLength, double inset) {
    const double length = std::min(std::max(screenLength - 2 * inset, 0.0), size);
    double origin = center - length / 2;
    if (origin <= screenMin + inset) {
        origin = screenMin + inset;
    }
    const double farLimit = screenMin + screenLength - inset - length;
    if (farLimit < origin) {
        origin = farLimit;
    }
    return {origin, length};
}

} // namespace

QRectF PanelPlacement::frame(QPointF center, double size, const QRectF& screen, double inset) {
    const Span x = place(center.x(), size, screen.x(), screen.width(), inset);
    const Span y = place(center.y(), size, screen.y(), screen.height(), inset);
    return {x.origin, y.origin, x.length, y.length};
}

} // namespace corvelle
