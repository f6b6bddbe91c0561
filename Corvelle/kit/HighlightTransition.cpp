/*
 * Runs one 0-to-1 animation and maps its value onto the directions a highlight leaves and enters.
 * moveTo records both ends and starts or skips the animation, share splits the highlight between
 * them, and changed tells listeners to read again.
 */
#include "kit/HighlightTransition.h"

#include <QEasingCurve>
#include <QPointF>

namespace corvelle {

namespace {

// The standard ease-out curve.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

HighlightTransition::HighlightTransition(QObject* parent) : QObject(parent) {
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(milliseconds);
    animation_.setEasingCurve(easeOut());
    connect(&animation_, &QVariantAnimation::valueChanged, this, &HighlightTransition::changed);
}

double HighlightTransition::progress() const {
    return isRunning() ? animation_.currentValue().toDouble() : 1.0;
}

void HighlightTransition::moveTo(std::optional<Direction> target, bool animated) {
    if (target == target_) {
        if (!animated) {
            finish();
        }
        return;
    }
    // A move begun while another runs starts from the old target at full share, not from the blend
    // then on show.
    origin_ = target_;
    target_ = target;
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    animation_.stop();
    if (animated) {
        animation_.start();
    }
    Q_EMIT changed();
}

void HighlightTransition::finish() {
    if (isRunning()) {
        animation_.stop();
        Q_EMIT changed();
    }
}

double HighlightTransition::share(Direction direction, double progress) const {
    const std::optional<Direction> from = origin();
    if (target_ == direction) {
        // At rest origin() equals the target, which then has 1 whatever progress is passed. While
        // moving at 0.25 the target has 0.25 and the origin 0.75.
        return from == direction ? 1 : progress;
    }
    return from == direction ? 1 - progress : 0;
}

} // namespace corvelle
