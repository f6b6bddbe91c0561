/*
 * Adapts QSlider's integer positions to a range of doubles and paints its own track and knob.
 * Mouse and keyboard input both end in userMoves(), which limits the position, stores it and emits
 * moved() when it changed. Setting a value from code goes through setCurrentValue() and emits
 * nothing, so a caller can push a setting in without hearing it back. Painting and pointer
 * handling share one geometry, in which the knob's centre travels between points half a knob in
 * from each end.
 */
#include "kit/SettingsSlider.h"

#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

constexpr qreal knobDiameter = 18;
constexpr qreal trackHeight = 4;
// Tall enough for the 18-pixel knob with the focus ring's 2 pixels above and below, 22 in all.
constexpr int controlHeight = 24;

} // namespace

SettingsSlider::SettingsSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), minimum_(minimum), maximum_(maximum) {
    setRange(0, steps);
    setSingleStep(steps / 100);
    setPageStep(steps / 10);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

double SettingsSlider::valueAt(int position) const {
    // Multiplies before dividing, so the arithmetic stays in double; position / steps on its own
    // would be an integer division.
    return minimum_ + (maximum_ - minimum_) * position / steps;
}

int SettingsSlider::positionFor(double value) const {
    // NaN and infinity have no position, and an empty range would divide by zero below, so both
    // map to the left end.
    if (!std::isfinite(value) || maximum_ <= minimum_) {
        return 0;
    }
    // Values outside the range stick to its ends: in a range of 0.5 to 2, a value of 3 counts as 2
    // and gives fraction 1.
    const double fraction = (std::clamp(value, minimum_, maximum_) - minimum_) / (maximum_ - minimum_);
    return static_cast<int>(std::lround(fraction * steps));
}

// Reads back the stored position, so a value that was set may return rounded to the nearest step.
double SettingsSlider::currentValue() const {
    return valueAt(value());
}

void SettingsSlider::setCurrentValue(double value) {
    // Holds back valueChanged() for user moves as well, since they pass through here. Listeners
    // have to use moved(), which userMoves() emits after this blocker is gone.
    const QSignalBlocker blocker(this);
    setValue(positionFor(value));
    update();
}

QSize SettingsSlider::sizeHint() const {
    return {160, controlHeight};
}

QSize SettingsSlider::minimumSizeHint() const {
    return {60, controlHeight};
}

// At width 160 the travel is 142, so the centre runs from 9 to 151.
QPointF SettingsSlider::knobCentre() const {
    const qreal travel = width() - knobDiameter;
    return {knobDiameter / 2 + travel * value() / steps, height() / 2.0};
}

// The inverse of knobCentre(): at width 160, x = 80 gives (80 - 9) / 142 = 0.5. Travel is at least
// 1, so a widget no wider than the knob does not divide by zero.
int SettingsSlider::positionUnder(qreal x) const {
    const qreal travel = std::max<qreal>(1, width() - knobDiameter);
    const qreal fraction = std::clamp((x - knobDiameter / 2) / travel, 0.0, 1.0);
    return static_cast<int>(std::lround(fraction * steps));
}

void SettingsSlider::userMoves(int position) {
    // Limiting comes before the comparison, so pressing an arrow key at the end of the range emits
    // nothing.
    position = std::clamp(position, 0, steps);
    if (position == value()) {
        return;
    }
    setCurrentValue(valueAt(position));
    Q_EMIT moved(valueAt(position));
}

void SettingsSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    keyboardFocus_.pointerPressed();
    // A click on the track takes the knob there; a drag carries on from it.
    setSliderDown(true);
    userMoves(positionUnder(event->position().x()));
    event->accept();
}

void SettingsSlider::mouseMoveEvent(QMouseEvent* event) {
    // The slider-down flag set by a left press marks a drag; moves without it are left to the
    // parent.
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    userMoves(positionUnder(event->position().x()));
    event->accept();
}

void SettingsSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (isSliderDown()) {
        setSliderDown(false);
        event->accept();
        return;
    }
    event->ignore();
}

// Keys are handled here so that they go through userMoves() and emit moved(). Other keys go to
// QWidget, past QSlider's own key handling.
void SettingsSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        userMoves(value() - singleStep());
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        userMoves(value() + singleStep());
        break;
    case Qt::Key_PageDown:
        userMoves(value() - pageStep());
        break;
    case Qt::Key_PageUp:
        userMoves(value() + pageStep());
        break;
    case Qt::Key_Home:
        userMoves(0);
        break;
    case Qt::Key_End:
        userMoves(steps);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SettingsSlider::wheelEvent(QWheelEvent* event) {
    // Scrolling the page over a slider must not change a setting.
    event->ignore();
}

void SettingsSlider::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(event->reason());
    QSlider::focusInEvent(event);
}

void SettingsSlider::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_.focusOut(event->reason());
    QSlider::focusOutEvent(event);
}

void SettingsSlider::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
    kit::paintLayer(this, isEnabled() ? 1.0 : 0.4, [&](QPainter& painter) {
        const QPointF knob = knobCentre();
        const QRectF track(knobDiameter / 2, knob.y() - trackHeight / 2, width() - knobDiameter, trackHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::withOpacity(colors.primaryText, dark ? 0.16 : 0.12));
        painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
        painter.setBrush(colors.accent);
        // The filled part ends at the knob's centre, where the knob drawn later covers its rounded
        // end.
        painter.drawRoundedRect(QRectF(track.left(), track.top(), knob.x() - track.left(), trackHeight),
                                trackHeight / 2, trackHeight / 2);

        const QRectF knobRect(knob.x() - knobDiameter / 2, knob.y() - knobDiameter / 2, knobDiameter,
                              knobDiameter);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, dark ? 0.35f : 0.12f));
        painter.drawEllipse(knobRect.translated(0, 0.75));
        painter.setBrush(QColor(255, 255, 255));
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.12f), 0.5));
        // Inset by half the 0.5 pen width, so the outline stays within the knob's 18 pixels.
        painter.drawEllipse(knobRect.adjusted(0.25, 0.25, -0.25, -0.25));
        if (hasFocus() && keyboardFocus_.isVisible() && isEnabled()) {
            kit::strokeInside(painter, knobRect.adjusted(-2, -2, 2, 2), knobDiameter / 2 + 2,
                              kit::withOpacity(colors.accent, 0.65), 1.5);
        }
    });
}

} // namespace corvelle
