/*
 * Draws the wheel's backdrop in four steps: body, highlight, details and pointer, all in a square
 * of side WheelLayout::size. WheelBackdropLayers keeps the body and the details as images at
 * device resolution, while the highlight and pointer, which follow the selection, are drawn anew
 * on each paint. A key made of the look and the device geometry decides whether the images can be
 * reused. Selection is not part of that key, so moving it does not render them again.
 */
#include "wheel/WheelBackdrop.h"

#include "kit/OnePieceDrawing.h"
#include "look/Palette.h"
#include "look/WheelColors.h"
#include "wheel/WheelFinish.h"
#include "wheel/WheelLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace corvelle {

namespace {

constexpr QRectF square{0, 0, WheelLayout::size, WheelLayout::size};
constexpr double hubFrame = 156;
constexpr double padCornerRadius = 28;

QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

QColor black(double opacity) {
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
}

QColor times(const QColor& color, double factor) {
    return WheelColors::times(color, factor);
}

// `top` laid over `bottom`, both unpremultiplied.
QColor over(const QColor& top, const QColor& bottom) {
    // The usual source-over rule. A tint of alpha 0.12 over a sheet of 0.55 gives 0.12 + 0.55 *
    // 0.88 = 0.604, and the colour channels are weighted the same way and divided by that sum.
    const double a = top.alphaF() + bottom.alphaF() * (1 - top.alphaF());
    // Two fully transparent colours would otherwise divide by zero in mix.
    if (a <= 0) {
        return Qt::transparent;
    }
    const auto mix = [&](double t, double b) {
        return static_cast<float>((t * top.alphaF() + b * bottom.alphaF() * (1 - top.alphaF())) / a);
    };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()), static_cast<float>(a));
}

QPen pen(const QBrush& brush, double width) {
    QPen result(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    result.setMiterLimit(5); // Qt measures from the join point: half the usual ratio of 10
    return result;
}

QRectF centred(double side) {
    const QPointF c = WheelLayout::center();
    return {c.x() - side / 2, c.y() - side / 2, side, side};
}

QRectF padRect(Direction direction) {
    const QPointF tile = WheelLayout::tileCenter(direction);
    return {tile.x() - WheelLayout::itemWidth / 2, tile.y() - WheelLayout::itemHeight / 2,
            WheelLayout::itemWidth, WheelLayout::itemHeight};
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The translucent glass under the tint: a frosted sheet, lighter at the top, with the system glass's tint
// laid over it. Colours from top to bottom.
std::array<QColor, 2> glassSheet(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        const QColor tint = QColor::fromRgbF(0.06f, 0.08f, 0.10f, 0.12f);
        return {over(tint, QColor::fromRgbF(0.20f, 0.22f, 0.24f, 0.55f)),
                over(tint, QColor::fromRgbF(0.08f, 0.09f, 0.10f, 0.60f))};
    }
    const QColor tint = QColor::fromRgbF(0.88f, 0.94f, 0.92f, 0.08f);
    return {over(tint, QColor::fromRgbF(0.99f, 0.99f, 1.0f, 0.55f)),
            over(tint, QColor::fromRgbF(0.90f, 0.93f, 0.93f, 0.50f))};
}

// Holds the backdrop by reference, so it must not outlive it. The backdrop has to stay the first
// member, because the two after it are initialised from it in order of declaration.
struct Body {
    const WheelBackdrop& backdrop;
    WheelColors colors = WheelColors::forScheme(backdrop.colorScheme);
    bool dark = backdrop.colorScheme == ColorScheme::dark;

    // Reduced transparency turns glass into the opaque fill, but the tint and rim choices below
    // look at liquidGlass alone.
    bool glass() const { return backdrop.liquidGlass && !backdrop.reduceTransparency; }

    // One rounded piece of glass or of the opaque fill. The glass and the panel fill over it at g are drawn
    // as one group at g, so the fill shows at g times g.
    void material(QPainter& painter, const QRectF& rect, double radius) const {
        const QPainterPath piece = roundedRect(rect, radius);
        if (!glass()) {
            painter.fillPath(piece, colors.panelFill);
            return;
        }
        const double g = WheelBackdrop::clampedGlassOpacity(backdrop.glassOpacity);
        // The fill is mixed into the glass colours before the common factor is applied, which
        // gives a group's opacity in one drawing. At g = 0.8 the fill enters at 0.8 of its own
        // alpha and the mixture is scaled by 0.8 again, so the fill counts for 0.64.
        const QColor fill = times(colors.panelFill, g);
        QLinearGradient sheet(rect.topLeft(), rect.bottomLeft());
        const std::array<QColor, 2> glassColors = glassSheet(backdrop.colorScheme);
        sheet.setColorAt(0, times(over(fill, glassColors[0]), g));
        sheet.setColorAt(1, times(over(fill, glassColors[1]), g));
        painter.fillPath(piece, sheet);
    }

    void hubMaterial(QPainter& painter) const {
        const QRectF frame = centred(hubFrame);
        // A corner radius of half the side, 78, turns the rounded square into a circle that
        // matches the disc below.
        material(painter, frame, hubFrame / 2);
        QPainterPath disc;
        disc.addEllipse(frame);
        if (!backdrop.liquidGlass) {
            painter.fillPath(disc, colors.solidTint);
        }
        painter.strokePath(disc, pen(times(colors.hairline, 0.7), 0.7));
    }

    // Builds the single surface from back to front: shadow, material, tint, highlight, shade, rim.
    // The shadow has to come first so that the surface covers its inner part.
    void continuousMaterial(QPainter& painter) const {
        const QPainterPath& surface = WheelLayout::surfacePath(backdrop.style);
        WheelBackdrop::shadow(backdrop.colorScheme)
            .paint(painter, WheelBackdrop::shadowShape(backdrop.style));

        const bool squared = backdrop.style == WheelStyle::paper || backdrop.style == WheelStyle::magnetic;
        painter.save();
        // The material is a plain rounded rectangle, and the clip gives it the style's real
        // contour. Intersecting keeps a clip the caller has already set, and restore removes this
        // one before the rim is stroked, which would otherwise lose its outer half.
        painter.setClipPath(surface, Qt::IntersectClip);
        material(painter, WheelLayout::surfaceFrame, squared ? 32 : 248);
        painter.restore();

        if (!backdrop.liquidGlass) {
            painter.fillPath(surface, colors.solidTint);
        }
        // A glow from the top left corner that fades out at 470 units; in the light scheme it
        // starts at 0.68 * 0.22, about 0.15 opacity.
        QRadialGradient highlight(QPointF(0, 0), 470);
        highlight.setColorAt(0, white((dark ? 0.14 : 0.68) * 0.22));
        highlight.setColorAt(1, white(0));
        painter.fillPath(surface, highlight);

        QLinearGradient shade(QPointF(0, 0), QPointF(0, square.height()));
        shade.setColorAt(0, black(0));
        shade.setColorAt(1, black((dark ? 0.17 : 0.055) * 0.35));
        painter.fillPath(surface, shade);

        QLinearGradient rim(QPointF(0, 0), QPointF(square.width(), square.height()));
        if (backdrop.liquidGlass) {
            const QList<QColor> stops = Palette{backdrop.colorScheme}.glassRim();
            for (qsizetype i = 0; i < stops.size(); ++i) {
                // Spreads the colours evenly from corner to corner: three stops land at 0, 0.5 and
                // 1. The divisor needs a list of at least two.
                rim.setColorAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), stops[i]);
            }
        } else {
            rim.setColorAt(0, colors.hairline);
            rim.setColorAt(1, times(colors.hairline, 0.6));
        }
        painter.strokePath(surface, pen(rim, 1));
    }

    // The ring lies at the bottom so that the pads cover it where they cross. The pads share one
    // shadow drawn before them all, so no pad's shadow falls on a neighbour, and the hub comes
    // last.
    void orbitMaterials(QPainter& painter) const {
        QPainterPath ring;
        ring.addEllipse(WheelLayout::center(), WheelLayout::orbitRadius, WheelLayout::orbitRadius);
        painter.strokePath(ring, pen(times(colors.accent, dark ? 0.28 : 0.22), 1));

        WheelBackdrop::shadow(backdrop.colorScheme)
            .paint(painter, WheelBackdrop::shadowShape(WheelStyle::orbit));
        for (const Direction d : Direction::allCases()) {
            material(painter, padRect(d), padCornerRadius);
            if (!backdrop.liquidGlass) {
                painter.fillPath(roundedRect(padRect(d), padCornerRadius), colors.solidTint);
            }
        }
        hubMaterial(painter);
    }
};

WheelFinish finishOf(const WheelBackdrop& backdrop) {
    return {.style = backdrop.style,
            .selection = backdrop.selection,
            .liquidGlass = backdrop.liquidGlass,
            .thumbnail = false,
            .colorScheme = backdrop.colorScheme};
}

} // namespace

// The highlight goes under the details and the pointer over everything. WheelBackdropLayers::paint
// keeps the same order, and the two must stay alike for cached and direct drawing to match.
void WheelBackdrop::paint(QPainter& painter) const {
    paintBody(painter);
    paintHighlight(painter, selection, 1);
    paintDetails(painter);
    paintPointer(painter, selection, 1);
}

void WheelBackdrop::paintBody(QPainter& painter) const {
    const Body body{*this};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style == WheelStyle::orbit) {
        body.orbitMaterials(painter);
    } else {
        body.continuousMaterial(painter);
        if (style == WheelStyle::magnetic) {
            body.hubMaterial(painter);
        }
    }
    finishOf(*this).paintRegions(painter);
    painter.restore();
}

// Crossfades from the old direction to the selected one: at progress 0.25 the old highlight is
// drawn at 0.75 and the new one at 0.25. When either is empty, only the other fades.
void WheelBackdrop::paintHighlight(QPainter& painter, std::optional<Direction> from, double progress) const {
    const WheelFinish finish = finishOf(*this);
    // With no change of direction there is nothing to fade; without this the same highlight would
    // be drawn twice at partial strength.
    if (from == selection) {
        progress = 1;
    }
    if (from && progress < 1) {
        finish.paintHighlight(painter, *from, 1 - progress);
    }
    if (selection) {
        finish.paintHighlight(painter, *selection, progress);
    }
}

void WheelBackdrop::paintDetails(QPainter& painter) const {
    finishOf(*this).paintDetails(painter);
}

// Unlike the highlight, an empty direction is passed on too, so the finish also decides what the
// pointer looks like without a selection.
void WheelBackdrop::paintPointer(QPainter& painter, std::optional<Direction> from, double progress) const {
    const WheelFinish finish = finishOf(*this);
    if (from == selection || progress >= 1) {
        finish.paintPointer(painter, selection, 1);
        return;
    }
    finish.paintPointer(painter, from, 1 - progress);
    finish.paintPointer(painter, selection, progress);
}

double WheelBackdrop::clampedGlassOpacity(double opacity) {
    // std::clamp would let NaN through, since its comparisons are false. A NaN in the layers' key
    // would also never equal itself, so the images would be rendered on every paint.
    if (!std::isfinite(opacity)) {
        return 0.8;
    }
    return std::clamp(opacity, 0.2, 1.0);
}

const QPainterPath& WheelBackdrop::outline(WheelStyle style) {
    // Uniting paths is costly, so all styles are computed once on first use; the returned
    // reference stays valid because the array is static.
    static const auto outlines = [] {
        std::array<QPainterPath, WheelStyle::allCases().size()> result;
        for (const WheelStyle s : WheelStyle::allCases()) {
            QPainterPath path = WheelLayout::surfacePath(s);
            QPainterPath hub;
            hub.addEllipse(WheelLayout::center(), WheelLayout::hubRadius, WheelLayout::hubRadius);
            path = path.united(hub);
            if (s == WheelStyle::orbit) {
                QPainterPath ring;
                ring.addEllipse(WheelLayout::center(), WheelLayout::orbitRadius, WheelLayout::orbitRadius);
                QPainterPathStroker stroker;
                stroker.setWidth(1);
                // A path without width adds only its filled disc, so the ring is first turned into
                // a band one unit wide.
                path = path.united(stroker.createStroke(ring));
            }
            path.setFillRule(Qt::WindingFill);
            result[s] = path;
        }
        return result;
    }();
    return outlines[style];
}

// For the orbit style the shape is the pads; for the others it is a band two units wide along the
// surface's edge, one unit to each side, not the filled surface.
QPainterPath WheelBackdrop::shadowShape(WheelStyle style) {
    if (style == WheelStyle::orbit) {
        QPainterPath pads;
        // With winding fill, pads that overlap stay filled where the odd-even rule would leave a
        // hole.
        pads.setFillRule(Qt::WindingFill);
        for (const Direction d : Direction::allCases()) {
            pads.addRoundedRect(padRect(d), padCornerRadius, padCornerRadius);
        }
        return pads;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(5);
    return stroker.createStroke(WheelLayout::surfacePath(style));
}

SoftShadow WheelBackdrop::shadow(ColorScheme scheme) {
    return {.color = WheelColors::forScheme(scheme).softShadow, .radius = 5, .offset = QPointF(0, 3)};
}

// Splits the target's place into whole pixels and a remainder. A device rectangle from 10.25 to
// 110.25 gives pixels from 10 to 111, a width of 101, and an origin of 0.25. Only the remainder
// enters the key, so a move by whole pixels keeps the images and a move by half a pixel renders
// them again. mapRect yields a bounding rectangle, so a rotation is not carried into the images.
std::pair<WheelBackdropLayers::Key, QRect> WheelBackdropLayers::keyFor(const WheelBackdrop& backdrop,
                                                                       const QRectF& target,
                                                                       const QTransform& deviceTransform) {
    const QRectF device = deviceTransform.mapRect(target);
    const QRect pixels = device.toAlignedRect();
    const Key key{.style = backdrop.style,
                  .liquidGlass = backdrop.liquidGlass,
                  .glassOpacity = WheelBackdrop::clampedGlassOpacity(backdrop.glassOpacity),
                  .colorScheme = backdrop.colorScheme,
                  .reduceTransparency = backdrop.reduceTransparency,
                  .pixels = pixels.size(),
                  .origin = device.topLeft() - QPointF(pixels.topLeft()),
                  .scale = device.size() / WheelLayout::size};
    return {key, pixels};
}

// True also after a move by whole pixels, since the position is not compared; an empty key_ never
// matches.
bool WheelBackdropLayers::isPrepared(const WheelBackdrop& backdrop, const QRectF& target,
                                     const QTransform& deviceTransform) const {
    return key_ == keyFor(backdrop, target, deviceTransform).first;
}

void WheelBackdropLayers::prepare(const WheelBackdrop& backdrop, const QRectF& target,
                                  const QTransform& deviceTransform, OnePieceDrawings& drawings) {
    const auto [key, pixels] = keyFor(backdrop, target, deviceTransform);
    // Updated before the key is compared, because reused images may still have to be copied to a
    // new place.
    pixels_ = pixels;
    if (key_ == key) {
        return;
    }
    const QPointF origin = key.origin;
    const QSizeF scale = key.scale;
    // Each layer is drawn into its own image, on a thread of its own.
    const auto render = [&](QImage& image, void (WheelBackdrop::*layer)(QPainter&) const) {
        image = QImage(pixels_.size(), QImage::Format_ARGB32_Premultiplied);
        // The image is captured by reference and must neither move nor be read until the drawing
        // is done. The backdrop, origin and scale are copied, since this function can return while
        // the drawings still run.
        drawings.start([&image, backdrop, origin, scale, layer] {
            image.fill(Qt::transparent);
            QPainter p(&image);
            // The translation comes before the scale, so the origin counts in device pixels rather
            // than in wheel units.
            p.translate(origin);
            p.scale(scale.width(), scale.height());
            (backdrop.*layer)(p);
        });
    };
    render(body_, &WheelBackdrop::paintBody);
    if (WheelFinish::hasDetails(backdrop.style)) {
        render(details_, &WheelBackdrop::paintDetails);
    } else {
        // Drops the details of an earlier style, which paint would otherwise still copy; a null
        // image is skipped there.
        details_ = QImage();
    }
    // Recorded as soon as the drawings are started, so a matching key does not by itself mean that
    // they have finished.
    key_ = key;
}

void WheelBackdropLayers::paint(QPainter& painter, const WheelBackdrop& backdrop, const QRectF& target,
                                std::optional<Direction> from, double progress) {
    {
        // The inner block ends the drawings' lifetime before the images are read below.
        OnePieceDrawings drawings;
        prepare(backdrop, target, painter.deviceTransform(), drawings);
    }

    // The layers were drawn at the device's pixels, so they are copied without a transform.
    const auto blit = [&](const QImage& image) {
        if (image.isNull()) {
            return;
        }
        painter.save();
        painter.resetTransform();
        // After the reset the device transform still holds the device's own scaling, such as 2 on
        // a high-density screen. Its inverse cancels that, so one image pixel lands on one device
        // pixel without resampling.
        painter.setTransform(painter.deviceTransform().inverted());
        painter.drawImage(pixels_.topLeft(), image);
        painter.restore();
    };
    // Maps the wheel's square onto the target, for the parts that are drawn live in wheel units.
    const auto inSquare = [&](auto draw) {
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / WheelLayout::size, target.height() / WheelLayout::size);
        draw();
        painter.restore();
    };
    blit(body_);
    inSquare([&] { backdrop.paintHighlight(painter, from, progress); });
    blit(details_);
    inSquare([&] { backdrop.paintPointer(painter, from, progress); });
}

// Resetting the key together with the images is what makes the next prepare render again; with the
// old key it would return early and leave nothing to copy.
void WheelBackdropLayers::clear() {
    key_.reset();
    body_ = QImage();
    details_ = QImage();
}

} // namespace corvelle
