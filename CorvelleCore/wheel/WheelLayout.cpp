#include "wheel/WheelLayout.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace corvelle {

namespace {

constexpr QPointF C = WheelLayout::center();
constexpr double surfaceRadius = 248;
constexpr double sectorOuterRadius = 310; // beyond every outline, which clips it
constexpr double bladeTwist = 0.34;       // the blade's inner end turns this far clockwise
constexpr double magneticGap = 0.006;     // half the angle between neighbouring magnetic modules
constexpr double magneticInnerRadius = 82;

using Styles = std::array<QPainterPath, WheelStyle::allCases().size()>;
using Regions = std::array<QPainterPath, Direction::allCases().size()>;

QPointF at(double radius, double angle) {
    return C + radius * QPointF(std::cos(angle), std::sin(angle));
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// The design's angles run clockwise on screen, in radians; QPainterPath counts degrees counter-clockwise.
// Every arc goes through here so the conversion exists once.
void arcAroundCenter(QPainterPath& path, double radius, double from, double to) {
    const QRectF bounds(C.x() - radius, C.y() - radius, 2 * radius, 2 * radius);
    path.arcTo(bounds, qRadiansToDegrees(-from), qRadiansToDegrees(-(to - from)));
}

// Each corner is cut by the radius along both edges, but never by more than 40 % of an edge, and bridged
// by a quadratic curve with the corner as its control point.
QPainterPath roundedPolygon(std::span<const QPointF> corners, double radius) {
    QPainterPath path;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF c = corners[i];
        const QPointF toPrevious = corners[(i + n - 1) % n] - c;
        const QPointF toNext = corners[(i + 1) % n] - c;
        const QPointF entry = c + toPrevious * std::min(radius / length(toPrevious), 0.4);
        const QPointF exit = c + toNext * std::min(radius / length(toNext), 0.4);
        if (i == 0) {
            path.moveTo(entry);
        } else {
            path.lineTo(entry);
        }
        path.quadTo(c, exit);
    }
    path.closeSubpath();
    return path;
}

// The regular octagon whose sides touch the surface frame, from the top left clockwise.
std::array<QPointF, 8> octagon() {
    const QRectF frame = WheelLayout::surfaceFrame;
    const double cut = frame.width() * (1 - 1 / std::numbers::sqrt2);
    const double left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
    return {QPointF(left + cut, top),     QPointF(right - cut, top),    QPointF(right, top + cut),
            QPointF(right, bottom - cut), QPointF(right - cut, bottom), QPointF(left + cut, bottom),
            QPointF(left, bottom - cut),  QPointF(left, top + cut)};
}

// Distance from the centre to the octagon's edge in the direction of an angle.
double octagonRadius(double angle) {
    const double c = std::abs(std::cos(angle));
    const double s = std::abs(std::sin(angle));
    return surfaceRadius / std::max({c, s, (c + s) / std::numbers::sqrt2});
}

// Start and end of a direction's 45-degree sector.
std::pair<double, double> sector(Direction direction) {
    return {direction.angle() - std::numbers::pi / 8, direction.angle() + std::numbers::pi / 8};
}

// The leading edge of an aperture blade, from the hub out to the rim.
void bladeEdge(QPainterPath& path, double a0) {
    path.moveTo(at(WheelLayout::hubRadius, a0 + bladeTwist));
    path.cubicTo(at(130, a0), at(212, a0 - 0.08), at(surfaceRadius, a0));
}

QRectF tileRect(Direction direction) {
    const QPointF tile = WheelLayout::tileCenter(direction);
    return {tile.x() - WheelLayout::itemWidth / 2, tile.y() - WheelLayout::itemHeight / 2,
            WheelLayout::itemWidth, WheelLayout::itemHeight};
}

QPainterPath region(Direction direction, WheelStyle style) {
    const auto [a0, a1] = sector(direction);
    QPainterPath path;
    switch (WheelStyle::Value(style)) {
    case WheelStyle::compass:
    case WheelStyle::petal:
    case WheelStyle::paper:
        path.moveTo(at(WheelLayout::hubRadius, a0));
        path.lineTo(at(sectorOuterRadius, a0));
        arcAroundCenter(path, sectorOuterRadius, a0, a1);
        path.lineTo(at(WheelLayout::hubRadius, a1));
        arcAroundCenter(path, WheelLayout::hubRadius, a1, a0);
        path.closeSubpath();
        break;
    case WheelStyle::aperture:
        bladeEdge(path, a0);
        arcAroundCenter(path, surfaceRadius, a0, a1);
        path.cubicTo(at(212, a1 - 0.08), at(130, a1), at(WheelLayout::hubRadius, a1 + bladeTwist));
        arcAroundCenter(path, WheelLayout::hubRadius, a1 + bladeTwist, a0 + bladeTwist);
        path.closeSubpath();
        break;
    case WheelStyle::orbit:
        path.addRoundedRect(tileRect(direction), WheelLayout::tileCornerRadius,
                            WheelLayout::tileCornerRadius);
        break;
    case WheelStyle::magnetic: {
        const double b0 = a0 + magneticGap;
        const double b1 = a1 - magneticGap;
        const std::array<QPointF, 4> corners = {at(magneticInnerRadius, b0), at(octagonRadius(b0), b0),
                                                at(octagonRadius(b1), b1), at(magneticInnerRadius, b1)};
        path = roundedPolygon(corners, 10);
        break;
    }
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath surface(WheelStyle style) {
    QPainterPath path;
    switch (WheelStyle::Value(style)) {
    case WheelStyle::compass:
    case WheelStyle::aperture:
        path.addEllipse(C, surfaceRadius, surfaceRadius);
        break;
    case WheelStyle::petal: {
        constexpr int segments = 512;
        path.moveTo(C.x() + surfaceRadius, C.y());
        for (int i = 1; i <= segments; ++i) {
            const double t = 2 * std::numbers::pi * i / segments;
            path.lineTo(at(234 + 14 * std::cos(8 * t), t));
        }
        path.closeSubpath();
        break;
    }
    case WheelStyle::orbit:
        for (const Direction direction : Direction::allCases()) {
            path.addRoundedRect(tileRect(direction), WheelLayout::tileCornerRadius,
                                WheelLayout::tileCornerRadius);
        }
        path.addEllipse(C, WheelLayout::hubRadius, WheelLayout::hubRadius);
        break;
    case WheelStyle::paper:
        path = roundedPolygon(octagon(), 32);
        break;
    case WheelStyle::magnetic:
        path = roundedPolygon(octagon(), 20);
        path.addEllipse(C, WheelLayout::hubRadius, WheelLayout::hubRadius);
        break;
    }
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// A path computes its bounds lazily on first use; doing that before publishing makes later reads from any
// thread free of writes.
QPainterPath frozen(QPainterPath path) {
    path.controlPointRect();
    path.boundingRect();
    return path;
}

const Styles& surfaces() {
    static const Styles paths = [] {
        Styles result;
        for (const WheelStyle style : WheelStyle::allCases()) {
            result[style] = frozen(surface(style));
        }
        return result;
    }();
    return paths;
}

const std::array<Regions, WheelStyle::allCases().size()>& regions() {
    static const auto paths = [] {
        std::array<Regions, WheelStyle::allCases().size()> result;
        for (const WheelStyle style : WheelStyle::allCases()) {
            for (const Direction direction : Direction::allCases()) {
                result[style][direction] = frozen(region(direction, style));
            }
        }
        return result;
    }();
    return paths;
}

} // namespace

QPointF WheelLayout::point(double radius, double angle) {
    return at(radius, angle);
}

QPointF WheelLayout::tileCenter(Direction direction) {
    return at(orbitRadius, direction.angle());
}

QPointF WheelLayout::iconCenter(Direction direction) {
    return tileCenter(direction) - QPointF(0, itemOffsetY);
}

QPointF WheelLayout::itemOffset(Direction direction) {
    return tileCenter(direction) - C;
}

QRectF WheelLayout::itemFrame(Direction direction) {
    const QPointF tile = tileCenter(direction);
    return {tile.x() - itemWidth / 2, size - tile.y() - itemHeight / 2, itemWidth, itemHeight};
}

QRectF WheelLayout::iconFrame(Direction direction) {
    const QRectF item = itemFrame(direction);
    return {item.center().x() - iconSize / 2, item.bottom() - iconCenterY - iconSize / 2, iconSize, iconSize};
}

QRectF WheelLayout::labelFrame(Direction direction) {
    const double width = labelWidth(direction);
    const QRectF item = itemFrame(direction);
    return {item.center().x() - width / 2 + labelOffsetX(direction),
            item.bottom() - labelCenterY - labelHeight / 2, width, labelHeight};
}

double WheelLayout::labelWidth(Direction) {
    return 88;
}

double WheelLayout::labelOffsetX(Direction) {
    return 0;
}

const QPainterPath& WheelLayout::surfacePath(WheelStyle style) {
    return surfaces()[style];
}

const QPainterPath& WheelLayout::regionPath(Direction direction, WheelStyle style) {
    return regions()[style][direction];
}

const QPainterPath& WheelLayout::apertureDividers() {
    static const QPainterPath path = [] {
        QPainterPath result;
        for (const Direction direction : Direction::allCases()) {
            bladeEdge(result, sector(direction).first);
        }
        return frozen(result);
    }();
    return path;
}

std::optional<Direction> WheelLayout::hoveredDirection(QPointF point, const QRectF& panelFrame,
                                                       WheelStyle style) {
    const QPointF offset = point - panelFrame.center();
    const QPointF square = C + offset;
    if (!containsSurfacePoint(square, style, 0)) {
        return std::nullopt;
    }
    for (const Direction direction : Direction::allCases()) {
        if (iconFrame(direction).contains(square) || labelFrame(direction).contains(square)) {
            return direction;
        }
    }
    if (length(offset) <= hubRadius) {
        return std::nullopt;
    }
    const QPointF drawing(square.x(), size - square.y());
    for (const Direction direction : Direction::allCases()) {
        if (regionPath(direction, style).contains(drawing)) {
            return direction;
        }
    }
    return std::nullopt;
}

bool WheelLayout::containsSurfacePoint(QPointF point, WheelStyle style, double inset) {
    const double scale = (surfaceFrame.width() - 2 * inset) / surfaceFrame.width();
    if (!(scale > 0)) {
        return false;
    }
    const QPointF drawing(C.x() + (point.x() - C.x()) / scale, C.y() + (C.y() - point.y()) / scale);
    return surfacePath(style).contains(drawing);
}

bool WheelLayout::isInCancelRegion(QPointF point, const QRectF& panelFrame, double radius) {
    return length(point - panelFrame.center()) < radius;
}

} // namespace corvelle
