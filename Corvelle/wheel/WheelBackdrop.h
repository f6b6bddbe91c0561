#pragma once

#include "kit/SoftShadow.h"
#include "look/ColorScheme.h"
#include "wheel/Direction.h"
#include "wheel/WheelStyle.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <utility>

class QPainter;

namespace corvelle {

class OnePieceDrawings;

// The drawn body of the wheel for one style in the 520-point design square: shadow, material (translucent
// glass or an opaque fill), light and shade, rim, the orbit pads and hub, and the finish on top.
struct WheelBackdrop {
    WheelStyle style = WheelStyle::compass;
    // Glass wanted; reduce transparency overrides it with the opaque fill.
    bool liquidGlass = false;
    double glassOpacity = 0.8;
    std::optional<Direction> selection;
    ColorScheme colorScheme = ColorScheme::light;
    bool reduceTransparency = false;

    // Everything, with the highlight at `selection`.
    void paint(QPainter& painter) const;

    // The same in layers, bottom to top: the body (all below the highlight, which the selection does not
    // change), the highlight, the details and the compass pointer. The highlight and the pointer move from
    // `from` to `selection`: progress 0 shows `from`, 1 shows `selection`.
    void paintBody(QPainter& painter) const;
    void paintHighlight(QPainter& painter, std::optional<Direction> from, double progress) const;
    void paintDetails(QPainter& painter) const;
    void paintPointer(QPainter& painter, std::optional<Direction> from, double progress) const;

    // Values that are not finite give 0.8; the others are kept within 0.2 to 1.
    static double clampedGlassOpacity(double opacity);

    // The area the wheel covers, for masking a window where nothing can be translucent: the outline with the
    // magnetic hub filled in, and the orbit's ring.
    static const QPainterPath& outline(WheelStyle style);
    // The shape whose blurred copy lies under the body, and how it is blurred.
    static QPainterPath shadowShape(WheelStyle style);
    static SoftShadow shadow(ColorScheme scheme);
};

// The layers of one look kept as images at the resolution they were last drawn at, so a frame only draws
// the highlight over them. Changing any input except the selection draws them again, in one piece on Qt's
// pool (OnePieceDrawing.h).
class WheelBackdropLayers {
public:
    // Starts the drawing of the layers that a frame painted through `deviceTransform` into `target` will use,
    // unless they are drawn already; they are ready once `drawings` has waited, and the frame then only
    // copies them.
    void prepare(const WheelBackdrop& backdrop, const QRectF& target, const QTransform& deviceTransform,
                 OnePieceDrawings& drawings);
    // Whether such a frame finds its layers drawn.
    bool isPrepared(const WheelBackdrop& backdrop, const QRectF& target,
                    const QTransform& deviceTransform) const;
    // Draws the backdrop's 520 square into `target` (in the painter's coordinates).
    void paint(QPainter& painter, const WheelBackdrop& backdrop, const QRectF& target,
               std::optional<Direction> from, double progress);
    void clear();

private:
    struct Key {
        WheelStyle style = WheelStyle::compass;
        bool liquidGlass = false;
        double glassOpacity = 0;
        ColorScheme colorScheme = ColorScheme::light;
        bool reduceTransparency = false;
        QSize pixels;
        QPointF origin;
        QSizeF scale;
        bool operator==(const Key&) const = default;
    };
    // The key of such a frame and the device pixels it covers.
    static std::pair<Key, QRect> keyFor(const WheelBackdrop& backdrop, const QRectF& target,
                                        const QTransform& deviceTransform);

    std::optional<Key> key_;
    QRect pixels_;
    QImage body_;
    QImage details_;
};

} // namespace corvelle
