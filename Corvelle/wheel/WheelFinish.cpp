/*
 * Paints the decoration of the wheel's surface: a wash for each direction, the highlight, the
 * style's lines and the compass pointer. The layer methods share no state beyond the WheelFinish
 * fields, and build a short-lived Finish helper that works out colours and line widths from them.
 * Regions and details go through paintInsideSurface, which draws into a separate image and erases
 * what falls outside the outline, while the highlight and the pointer clip the caller's painter
 * directly. paint() runs the layers in stacking order at full opacity; a caller that animates runs
 * them itself and passes its own opacities.
 */
#include "wheel/WheelFinish.h"

#include "look/Palette.h"
#include "look/WheelColors.h"
#include "wheel/WheelLayout.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>

namespace corvelle {

namespace {

constexpr double pi = std::numbers::pi;
constexpr QRectF square{0, 0, WheelLayout::size, WheelLayout::size};

QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

QColor times(const QColor& color, double factor) {
    return WheelColors::times(color, factor);
}

QColor paperBrown(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.68f, 0.48f, 0.27f)
                                       : QColor::fromRgbF(0.89f, 0.72f, 0.44f);
}

// Qt measures the miter limit from the join point, half the usual ratio of miter length to line width.
QPen pen(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen result(brush, width, Qt::SolidLine, cap, Qt::MiterJoin);
    result.setMiterLimit(5);
    return result;
}

// Spreads the stops evenly: two land at 0 and 1, three at 0, 0.5 and 1. At least two are needed,
// because the step is divided by the number of stops less one.
QLinearGradient gradient(QPointF from, QPointF to, std::initializer_list<QColor> stops) {
    QLinearGradient result(from, to);
    const auto count = static_cast<double>(stops.size() - 1);
    int i = 0;
    for (const QColor& stop : stops) {
        result.setColorAt(i++ / count, stop);
    }
    return result;
}

QPointF at(double radius, double angle) {
    return WheelLayout::point(radius, angle);
}

QPainterPath circle(double radius) {
    QPainterPath path;
    path.addEllipse(WheelLayout::center(), radius, radius);
    return path;
}

// Draws into a layer at the device's resolution and keeps only what lies inside the style's outline: cheaper
// than clipping every fill and stroke to a curved outline.
template <typename Draw> void paintInsideSurface(QPainter& painter, WheelStyle style, Draw draw) {
    const QPainterPath& surface = WheelLayout::surfacePath(style);
    const QTransform toDevice = painter.deviceTransform();
    // The outline's bounds are rounded outwards to whole device pixels, with one pixel more on
    // each side for antialiased edges. A left edge at 10.3 becomes 10 and then 9.
    const QRect bounds = toDevice.mapRect(surface.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn onto the caller's.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // Qt applies the left factor first: design units become device pixels, then the shift
        // moves the bounds' corner to pixel (0, 0) of the layer.
        p.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        draw(p);
        // Under the even-odd rule the layer's rectangle with the outline in it is everything outside.
        QPainterPath outside = surface;
        // The layer's rectangle is in pixels while the outline is in design units, so it is mapped
        // back through the painter's transform before the two are joined in one path.
        outside.addRect(p.transform().inverted().mapRect(QRectF(layer.rect())));
        outside.setFillRule(Qt::OddEvenFill);
        // Clear mode erases whatever it covers, so the fill colour does not show. Pixels partly
        // covered at the outline are partly erased, which leaves the edge smooth.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside, Qt::black);
    }
    painter.save();
    painter.resetTransform();
    // After the reset, deviceTransform() holds only the device's own part, such as its pixel
    // ratio. Its inverse cancels that, so one layer pixel lands on one device pixel: at a ratio of
    // 2 the painter is scaled by 0.5 and the image is not enlarged.
    painter.setTransform(painter.deviceTransform().inverted());
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

// Colours and measures derived from one WheelFinish. It keeps a reference, so it must not outlive
// that object, and `finish` must stay the first member because the initialisers of the other two
// read it.
struct Finish {
    const WheelFinish& finish;
    WheelColors colors = WheelColors::forScheme(finish.colorScheme);
    bool dark = finish.colorScheme == ColorScheme::dark;

    // At an eighth of the size a 0.85 line would be about 0.11 wide and all but vanish, while the
    // thumbnail's 3 still comes to about 0.38.
    double lineWidth(double normal, double thumbnail) const { return finish.thumbnail ? thumbnail : normal; }

    QColor seam() const { return times(colors.primaryInk, dark ? 0.24 : 0.21); }

    void clipToSurface(QPainter& painter) const {
        painter.setClipPath(WheelLayout::surfacePath(finish.style), Qt::IntersectClip);
    }

    // The wash runs along the square's diagonal, except in aperture and petal, where it ends at a
    // point that turns with the direction, 0.5 radians behind its angle. For an angle of 0 in the
    // 520-unit square that end is near (479, 140).
    QLinearGradient regionWash(Direction direction) const {
        // Directions with even raw values get the stronger tint, which makes neighbouring regions
        // distinguishable: in compass 0.018 against 0.008.
        const bool cardinal = direction.rawValue() % 2 == 0;
        const QColor sheen = white(dark ? 0.14 : 0.68);
        QPointF end(square.width(), square.height());
        if (finish.style == WheelStyle::aperture || finish.style == WheelStyle::petal) {
            const double phi = direction.angle() - 0.5;
            end = QPointF(square.width() * (0.5 + 0.48 * std::cos(phi)),
                          square.height() * (0.5 + 0.48 * std::sin(phi)));
        }
        const QPointF start(0, 0);
        switch (finish.style) {
        case WheelStyle::compass:
            return gradient(start, end,
                            {times(sheen, 0.08), times(colors.primaryInk, cardinal ? 0.018 : 0.008)});
        case WheelStyle::aperture:
            return gradient(start, end,
                            {times(sheen, 0.30), times(colors.primaryInk, cardinal ? 0.045 : 0.020)});
        case WheelStyle::petal:
            return gradient(start, end,
                            {times(colors.accent, cardinal ? 0.10 : 0.055), white(dark ? 0.035 : 0.40),
                             times(colors.accent, 0.075)});
        case WheelStyle::orbit:
            return gradient(start, end, {times(sheen, 0.35), times(colors.primaryInk, 0.025)});
        case WheelStyle::paper:
            return gradient(
                start, end,
                {white(dark ? 0.10 : 0.44), times(paperBrown(finish.colorScheme), cardinal ? 0.23 : 0.11)});
        case WheelStyle::magnetic:
            return gradient(start, end,
                            {white(dark ? 0.13 : 0.54), times(colors.primaryInk, dark ? 0.055 : 0.09)});
        }
        // Reached only by a style without a case above; a gradient transparent at both ends paints
        // nothing.
        return gradient(start, end, {Qt::transparent, Qt::transparent});
    }

    // Only orbit and magnetic are stroked region by region; for other styles this draws nothing
    // and their lines come from paintDetails.
    void strokeRegion(QPainter& painter, Direction direction) const {
        const QPainterPath& region = WheelLayout::regionPath(direction, finish.style);
        if (finish.style == WheelStyle::orbit) {
            painter.strokePath(region, pen(colors.hairline, lineWidth(0.8, 3)));
        } else if (finish.style == WheelStyle::magnetic) {
            // A dark lower and a light upper edge on every module.
            painter.strokePath(region.translated(0, 0.6), pen(seam(), lineWidth(1.6, 3.5)));
            painter.strokePath(region.translated(0, -0.45),
                               pen(white(dark ? 0.20 : 0.76), lineWidth(0.65, 1.5)));
        }
    }

    void paintDetails(QPainter& painter) const {
        const QColor seamColor = seam();
        switch (finish.style) {
        case WheelStyle::compass: {
            QPainterPath spokes;
            // Long spokes lie half a step (pi / 8) off the directions and so run between them,
            // while short ticks five units long mark the directions themselves.
            for (const Direction d : Direction::allCases()) {
                const double theta = d.angle();
                spokes.moveTo(at(83, theta + pi / 8));
                spokes.lineTo(at(238, theta + pi / 8));
                spokes.moveTo(at(237, theta));
                spokes.lineTo(at(242, theta));
            }
            painter.strokePath(spokes, pen(times(seamColor, 0.7), lineWidth(0.85, 3)));
            painter.strokePath(circle(78), pen(times(seamColor, 0.6), lineWidth(0.7, 3)));
            break;
        }
        case WheelStyle::aperture:
            painter.strokePath(WheelLayout::apertureDividers(),
                               pen(times(seamColor, 0.8), lineWidth(0.9, 3), Qt::RoundCap));
            painter.strokePath(circle(78), pen(times(seamColor, 0.65), lineWidth(0.85, 3)));
            break;
        case WheelStyle::petal:
            painter.strokePath(circle(78), pen(times(colors.accent, 0.12), lineWidth(0.8, 3)));
            break;
        case WheelStyle::paper:
            for (const Direction d : Direction::allCases()) {
                const double theta = d.angle();
                QPainterPath facet;
                // The facet starts half a step before the direction and ends half a step after it.
                // Its radius of 310 reaches past the square's half side of 260, and
                // paintInsideSurface trims the excess.
                facet.moveTo(at(78, theta - pi / 8));
                facet.lineTo(at(310, theta));
                facet.lineTo(at(310, theta + pi / 8));
                facet.closeSubpath();
                painter.fillPath(facet, white(dark ? 0.065 : 0.24));
                QPainterPath crease;
                crease.moveTo(at(82, theta - pi / 8));
                crease.lineTo(at(310, theta));
                painter.strokePath(crease,
                                   pen(times(paperBrown(finish.colorScheme), 0.24), lineWidth(0.8, 3)));
            }
            break;
        // WheelFinish::paintDetails returns early for these two, so hasDetails() and these empty
        // cases must change together.
        case WheelStyle::orbit:
        case WheelStyle::magnetic:
            break;
        }
    }
};

} // namespace

void WheelFinish::paint(QPainter& painter) const {
    paintRegions(painter);
    // Without a selection only the highlight is left out; the compass pointer is still painted,
    // fainter.
    if (selection) {
        paintHighlight(painter, *selection, 1);
    }
    paintDetails(painter);
    paintPointer(painter, selection, 1);
}

void WheelFinish::paintRegions(QPainter& painter) const {
    const Finish finish{*this};
    paintInsideSurface(painter, style, [&](QPainter& p) {
        for (const Direction d : Direction::allCases()) {
            const QPainterPath& region = WheelLayout::regionPath(d, style);
            p.save();
            p.setClipPath(region);
            // The gradient spans the square; only the region's bounds need filling.
            p.fillRect(region.boundingRect() & square, finish.regionWash(d));
            // The region's clip has to go before strokeRegion, or it would cut off the outer half
            // of the line. Washes of regions painted later still tint the part that spills into
            // them.
            p.restore();
            finish.strokeRegion(p, d);
        }
    });
}

void WheelFinish::paintHighlight(QPainter& painter, Direction direction, double opacity) const {
    if (opacity <= 0) {
        return;
    }
    const Finish finish{*this};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps a fade the caller has already set: 0.5 there and 0.4 here give 0.2.
    painter.setOpacity(painter.opacity() * opacity);
    finish.clipToSurface(painter);
    const QPainterPath& region = WheelLayout::regionPath(direction, style);
    painter.setClipPath(region, Qt::IntersectClip);
    const QRectF bounds = region.boundingRect() & square;
    // The gradient spans the whole square and not the region, so the old and the new highlight
    // take their colours from the same field while the selection moves.
    const QPointF start(0, 0), end(square.width(), square.height());
    if (liquidGlass) {
        // The palette must supply at least three colours, as the first three are read by index.
        const QList<QColor> glass = Palette{colorScheme}.selectedGlass();
        painter.fillRect(bounds, gradient(start, end, {glass[0], glass[1], glass[2]}));
    } else {
        const QColor accent = finish.colors.accent;
        painter.fillRect(bounds, gradient(start, end, {times(accent, 0.22), times(accent, 0.10)}));
    }
    painter.restore();
}

void WheelFinish::paintDetails(QPainter& painter) const {
    // Returning here spares a full-size layer that would stay empty.
    if (!hasDetails(style)) {
        return;
    }
    const Finish finish{*this};
    paintInsideSurface(painter, style, [&](QPainter& p) { finish.paintDetails(p); });
}

void WheelFinish::paintPointer(QPainter& painter, std::optional<Direction> direction, double opacity) const {
    if (style != WheelStyle::compass || opacity <= 0) {
        return;
    }
    const Finish finish{*this};
    const double theta = direction.value_or(Direction::north).angle();
    QPainterPath pointer;
    // A small triangle with its tip outwards, 9 units long. At radius 82 the 0.045 radians to
    // either side make its base about 7.4 units wide.
    pointer.moveTo(at(91, theta));
    pointer.lineTo(at(82, theta - 0.045));
    pointer.lineTo(at(82, theta + 0.045));
    pointer.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity);
    finish.clipToSurface(painter);
    painter.fillPath(pointer, times(finish.colors.accent, direction ? 0.8 : 0.25));
    painter.restore();
}

} // namespace corvelle
