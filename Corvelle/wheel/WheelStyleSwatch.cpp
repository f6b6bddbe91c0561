/*
 * Paints a small picture of a wheel style, either through the static paint into a painter that the
 * caller has set up or through paintEvent into the widget itself. paintEvent scales the widget to
 * the design's coordinates and reads the colour scheme anew each time, so the style is the only
 * state kept.
 */
#include "wheel/WheelStyleSwatch.h"

#include "kit/UiEnvironment.h"
#include "look/WheelColors.h"
#include "wheel/WheelFinish.h"
#include "wheel/WheelLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace corvelle {

WheelStyleSwatch::WheelStyleSwatch(WheelStyle style, QWidget* parent) : QWidget(parent), style_(style) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    // The scheme is not stored, so a repaint is all that a change of environment needs;
    // qOverload<> picks the update without arguments.
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void WheelStyleSwatch::setStyle(WheelStyle style) {
    style_ = style;
    update();
}

void WheelStyleSwatch::paint(QPainter& painter, WheelStyle style, ColorScheme scheme) {
    const WheelColors colors = WheelColors::forScheme(scheme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style == WheelStyle::orbit) {
        QPainterPath ring;
        ring.addEllipse(WheelLayout::center(), WheelLayout::orbitRadius, WheelLayout::orbitRadius);
        painter.strokePath(ring, QPen(WheelColors::times(colors.accent, 0.25), 3));
    }
    // Goes over the ring and under the finish and the dots, as later steps cover earlier ones.
    painter.fillPath(WheelLayout::surfacePath(style), WheelColors::times(colors.primaryInk, 0.055));
    const WheelFinish finish{.style = style,
                             .selection = Direction::north,
                             .liquidGlass = false,
                             .thumbnail = true,
                             .colorScheme = scheme};
    finish.paint(painter);
    const QColor dot = WheelColors::times(colors.primaryInk, 0.42);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    for (const Direction d : Direction::allCases()) {
        painter.drawEllipse(WheelLayout::tileCenter(d), 15.5, 15.5);
    }
    painter.restore();
}

void WheelStyleSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With a side of 65 and a design of 520 the factor is 0.125, so a dot's radius of 15.5 becomes
    // about 1.9.
    painter.scale(width() / WheelLayout::size, height() / WheelLayout::size);
    paint(painter, style_, UiEnvironment::shared().colorScheme());
}

} // namespace corvelle
