/*
 * Renders the wheel's backdrop, its style swatch and the empty-slot placeholder into images that
 * start out transparent, then judges single pixels or compares whole pictures. Since nothing lies
 * beneath, the alpha of a pixel is what the paint code put there. The backdrop is a plain value
 * built anew for a combination of style, glass and colour scheme, while the layers object is kept
 * from one combination to the next, so that stale content would show up as a difference.
 */
#include "kit/KitTestSupport.h"
#include "wheel/EmptySlotPlaceholder.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelRenderSupport.h"
#include "wheel/WheelStyleSwatch.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const QSize designSize(520, 520);

// The image has the size of the design, so a probe such as (260, 260) hits the wheel's centre
// without any scaling.
QImage paintBackdrop(const WheelBackdrop& backdrop) {
    QImage image = transparentImage(designSize);
    QPainter painter(&image);
    backdrop.paint(painter);
    return image;
}

const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

} // namespace

TEST(WheelBackdrop, GlassOpacityIsKeptWithinItsRange) {
    struct Case {
        double given;
        double drawn;
    };
    // Finite values are clamped to the range from 0.2 to 1: 0.05 gives 0.2 and 1.7 gives 1. Values
    // that are not finite fall back to 0.8 instead, so positive infinity does not become 1 as a
    // plain clamp would make it.
    const Case cases[] = {{0.05, 0.2},
                          {0.2, 0.2},
                          {0.5, 0.5},
                          {1.0, 1.0},
                          {1.7, 1.0},
                          {std::numeric_limits<double>::infinity(), 0.8},
                          {-std::numeric_limits<double>::infinity(), 0.8},
                          {std::numeric_limits<double>::quiet_NaN(), 0.8}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(WheelBackdrop::clampedGlassOpacity(c.given), c.drawn) << c.given;
    }
}

TEST(WheelBackdrop, OnlyGlassWithoutReduceTransparencyLetsTheBackgroundThrough) {
    struct Case {
        bool liquidGlass;
        bool reduceTransparency;
        bool translucent;
    };
    // Both settings have to agree: Reduce Transparency wins over glass, and without glass it makes
    // no difference.
    const Case cases[] = {
        {false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
    // The hub and a tile's middle: material under every style.
    const QPoint probes[] = {{260, 260}, {260, 430}};
    for (const WheelStyle style : WheelStyle::allCases()) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << style.rawValue().toStdString() << " " << schemeName(scheme) << " glass "
                             << c.liquidGlass << " reduce " << c.reduceTransparency);
                const QImage image = paintBackdrop({.style = style,
                                                    .liquidGlass = c.liquidGlass,
                                                    .glassOpacity = 0.8,
                                                    .selection = std::nullopt,
                                                    .colorScheme = scheme,
                                                    .reduceTransparency = c.reduceTransparency});
                for (const QPoint probe : probes) {
                    const int alpha = qAlpha(image.pixel(probe));
                    // The lower bound matters as much as the upper one, because an alpha of 0
                    // would mean that nothing was painted at the probe. Opaque material must reach
                    // exactly 255, so even a slight bleed of the background fails.
                    if (c.translucent) {
                        EXPECT_LT(alpha, 240) << probe.x() << "," << probe.y();
                        EXPECT_GT(alpha, 0) << probe.x() << "," << probe.y();
                    } else {
                        EXPECT_EQ(alpha, 255) << probe.x() << "," << probe.y();
                    }
                }
            }
        }
    }
}

// The kept layers must give the picture that painting everything gives, also while the highlight moves, at
// the diagram's scale, and after the look changed under the same layers.
TEST(WheelBackdrop, KeptLayersDrawWhatPaintingEverythingDraws) {
    struct Frame {
        std::optional<Direction> from;
        std::optional<Direction> to;
        double progress;
    };
    // No highlight at all, a highlight 0.4 of the way from east to south, and one at rest on west.
    const Frame frames[] = {{std::nullopt, std::nullopt, 1},
                            {Direction::east, Direction::south, 0.4},
                            {Direction::west, Direction::west, 1}};
    // One object serves all combinations below. A layer that was not renewed after a change of
    // scale, style, glass or scheme would therefore be drawn into the next picture and fail the
    // comparison.
    WheelBackdropLayers layers;
    for (const double scale : {1.0, 0.68}) {
        // The image is rounded up to whole pixels: at 0.68 the wheel is 353.6 wide and the image
        // 354.
        const QSize size(static_cast<int>(std::ceil(520 * scale)), static_cast<int>(std::ceil(520 * scale)));
        for (const WheelStyle style : WheelStyle::allCases()) {
            for (const bool glass : {false, true}) {
                for (const Frame& frame : frames) {
                    SCOPED_TRACE(testing::Message() << style.rawValue().toStdString() << " scale " << scale
                                                    << " glass " << glass << " progress " << frame.progress);
                    // The scheme follows the glass setting, which covers light and dark without
                    // another loop.
                    const WheelBackdrop backdrop{.style = style,
                                                 .liquidGlass = glass,
                                                 .glassOpacity = 0.6,
                                                 .selection = frame.to,
                                                 .colorScheme =
                                                     glass ? ColorScheme::dark : ColorScheme::light};
                    // The reference picture. The four steps run from bottom to top, so a different
                    // order would cover other parts. The inner block ends the painter before the
                    // image is compared.
                    QImage direct = transparentImage(size);
                    {
                        QPainter painter(&direct);
                        painter.scale(scale, scale);
                        backdrop.paintBody(painter);
                        backdrop.paintHighlight(painter, frame.from, frame.progress);
                        backdrop.paintDetails(painter);
                        backdrop.paintPointer(painter, frame.from, frame.progress);
                    }
                    QImage kept = transparentImage(size);
                    {
                        // Here the painter stays unscaled and the target rectangle carries the
                        // scale, with its fractional 353.6 rather than the rounded image size.
                        QPainter painter(&kept);
                        layers.paint(painter, backdrop, QRectF(0, 0, 520 * scale, 520 * scale), frame.from,
                                     frame.progress);
                    }
                    // Composing kept layers rounds colours at other moments than painting directly
                    // does, hence a small tolerance instead of equality.
                    EXPECT_LE(largestDifference(direct, kept), 2);
                }
            }
        }
    }
}

TEST(WheelStyleSwatch, ShowsNorthHighlightedInEveryStyle) {
    for (const WheelStyle style : WheelStyle::allCases()) {
        SCOPED_TRACE(style.rawValue().toStdString());
        const EnvironmentScope environment(ColorScheme::light);
        WheelStyleSwatch swatch(style);
        ASSERT_EQ(swatch.size(), QSize(65, 65));
        QImage image = transparentImage(swatch.size());
        // With DrawChildren alone the widget's window background is left out, so the picture holds
        // just what the swatch paints.
        swatch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        saveRender(image, QStringLiteral("wheel-swatch-") + style.rawValue());
        // 125 points above and below the centre, away from the dots, at an eighth: the accent of the
        // highlight shows in the premultiplied pixel as green above red.
        const QRgb north = image.pixel(32, 17);
        // The swatch is 520 / 8 = 65 wide with its centre at 32.5, and 125 / 8 is about 15.6,
        // which gives rows 17 and 48.
        const QRgb south = image.pixel(32, 48);
        // South serves as the baseline because the styles have different ground colours; north
        // must be greener by more than 3 levels.
        EXPECT_GT(qGreen(north) - qRed(north), qGreen(south) - qRed(south) + 3);
    }
}

TEST(EmptySlotPlaceholder, EmphasisDrawsItInTheAccentColour) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const bool emphasized : {false, true}) {
            SCOPED_TRACE(testing::Message() << schemeName(scheme) << " emphasized " << emphasized);
            QImage image = transparentImage({42, 42});
            {
                QPainter painter(&image);
                EmptySlotPlaceholder::paint(painter, QRectF(0, 0, 42, 42), emphasized, scheme);
            }
            saveRender(image,
                       QStringLiteral("empty-slot-placeholder-%1-%2")
                           .arg(QLatin1String(schemeName(scheme)),
                                emphasized ? QStringLiteral("emphasized") : QStringLiteral("resting")));
            // The middle of the plus sign.
            const QColor plus = image.pixelColor(21, 21);
            // The accent is recognised by green standing well above red. At rest the plus must be
            // close to neutral, with the two channels less than 20 apart.
            if (emphasized) {
                EXPECT_GT(plus.green(), plus.red() + 40);
            } else {
                EXPECT_LT(std::abs(plus.green() - plus.red()), 20);
            }
            // Nothing leaves the square, and the corners are rounded off.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            // The middle of the top edge is painted, so the empty corner comes from the rounding
            // and not from a shape that is too small.
            EXPECT_GT(qAlpha(image.pixel(21, 1)), 0);
        }
    }
}
