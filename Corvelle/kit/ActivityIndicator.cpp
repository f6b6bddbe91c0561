/*
 * Draws a faint full ring with a quarter arc over it in the same colour, and a timer turns the arc
 * one step per tick. Showing the widget starts the timer and hiding it stops it; the angle is
 * kept, so the arc resumes where it stood.
 */
#include "kit/ActivityIndicator.h"

#include <QPainter>

namespace corvelle {

namespace {

constexpr int side = 16;
constexpr int stepDegrees = 30;
constexpr int stepMilliseconds = 80;

} // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::WindowText)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setInterval(stepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees, 80 ms apart, make one turn in about 960 ms; the modulo takes
        // 330 back to 0.
        angle_ = (angle_ + stepDegrees) % 360;
        update();
    });
}

void ActivityIndicator::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize ActivityIndicator::sizeHint() const {
    return {side, side};
}

void ActivityIndicator::showEvent(QShowEvent*) {
    timer_.start();
}

void ActivityIndicator::hideEvent(QHideEvent*) {
    timer_.stop();
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = 2;
    // A pen stroke is centred on its path, so the inset keeps it inside the widget: 16 pixels
    // leave a 12-pixel ring.
    const QRectF ring = QRectF(rect()).adjusted(width, width, -width, -width);
    QColor track = color_;
    track.setAlphaF(0.18f);
    painter.setPen(QPen(track, width));
    painter.drawEllipse(ring);
    painter.setPen(QPen(color_, width, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, -angle_ * 16, 90 * 16);
}

} // namespace corvelle
