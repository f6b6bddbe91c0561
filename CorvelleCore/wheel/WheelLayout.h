#pragma once

#include "wheel/Direction.h"
#include "wheel/WheelStyle.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace corvelle {

// The wheel's design square of 520 x 520 points and everything in it: constants, per-direction frames, the
// outline and the selectable regions of each style, and the hit tests. Every picture of the wheel is drawn
// in this square and scaled from it.
//
// Two orientations: the drawing orientation has y growing downwards (tile centres, offsets and all paths);
// the frames marked "y up" and the points given to the hit tests use screen coordinates, y growing upwards.
struct WheelLayout {
    WheelLayout() = delete;

    static constexpr double size = 520;
    static constexpr double surfaceInset = 12;
    static constexpr QRectF surfaceFrame{12, 12, 496, 496};
    static constexpr double itemWidth = 104;
    static constexpr double itemHeight = 104;
    static constexpr double tileCornerRadius = 28;
    static constexpr double iconSize = 54;
    static constexpr double iconCenterY = 38;  // below the tile's top edge
    static constexpr double labelCenterY = 83; // below the tile's top edge
    static constexpr double labelHeight = 18;
    static constexpr double itemOffsetY = 14; // the icon centre lies this far above the tile centre
    static constexpr double centerWidth = 116;
    static constexpr QRectF centerFrame{202, 205, 116, 110};
    static constexpr double hubRadius = 78;
    static constexpr double orbitRadius = 170;

    static constexpr QPointF center() { return {size / 2, size / 2}; }

    // Drawing orientation.
    static QPointF point(double radius, double angle);
    static QPointF tileCenter(Direction direction);
    static QPointF iconCenter(Direction direction);
    static QPointF itemOffset(Direction direction);

    // y up.
    static QRectF itemFrame(Direction direction);
    static QRectF iconFrame(Direction direction);
    static QRectF labelFrame(Direction direction);
    static double labelWidth(Direction direction);
    static double labelOffsetX(Direction direction);

    // Cached once per process and never changed afterwards, so any thread may read them. Drawing orientation.
    // Outlines fill with the even-odd rule (the magnetic hub is a hole), regions with the non-zero rule.
    static const QPainterPath& surfacePath(WheelStyle style);
    static const QPainterPath& regionPath(Direction direction, WheelStyle style);
    static const QPainterPath& apertureDividers();

    // The direction under a screen point for a wheel shown in panelFrame (both y up). Icons and labels win
    // over regions; the hub selects nothing. Only the frame's centre is used: the point is not scaled.
    static std::optional<Direction> hoveredDirection(QPointF point, const QRectF& panelFrame,
                                                     WheelStyle style);
    // Whether a design-square point (y up) lies on the style's outline shrunk by inset.
    static bool containsSurfacePoint(QPointF point, WheelStyle style, double inset);
    // Strictly closer than radius to the frame's centre.
    static bool isInCancelRegion(QPointF point, const QRectF& panelFrame, double radius);
};

} // namespace corvelle
