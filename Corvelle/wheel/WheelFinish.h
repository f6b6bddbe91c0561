#pragma once

#include "look/ColorScheme.h"
#include "wheel/Direction.h"
#include "wheel/WheelStyle.h"

#include <optional>

class QPainter;

namespace corvelle {

// What lies on the wheel's material: a wash over each direction's region, the highlight of the selected one
// and the style's own lines. Everything is drawn in the 520-point design square and kept inside the style's
// outline.
struct WheelFinish {
    WheelStyle style = WheelStyle::compass;
    std::optional<Direction> selection;
    // The glass look changes the colours of the highlight.
    bool liquidGlass = false;
    // Thicker lines that survive the swatch's eighth scale.
    bool thumbnail = false;
    ColorScheme colorScheme = ColorScheme::light;

    void paint(QPainter& painter) const;

    // The same in layers, for callers that keep what the selection does not change. In this order: the
    // regions, the highlight (old and new while it moves), the details, the pointer.
    void paintRegions(QPainter& painter) const;
    void paintHighlight(QPainter& painter, Direction direction, double opacity) const;
    // The style's lines except the compass pointer; orbit and magnetic have none.
    void paintDetails(QPainter& painter) const;
    static bool hasDetails(WheelStyle style) {
        return style != WheelStyle::orbit && style != WheelStyle::magnetic;
    }
    // The compass pointer at the direction (north for none); nothing for the other styles.
    void paintPointer(QPainter& painter, std::optional<Direction> direction, double opacity) const;
};

} // namespace corvelle
