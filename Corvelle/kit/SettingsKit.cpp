/*
 * Provides what the settings controls share: fonts, colour arithmetic, easing curves, painting
 * helpers, focus tracking and animated numbers. KeyboardFocusButton passes its mouse and focus
 * events to a KeyboardFocus, which decides whether focus should be visible, and then calls
 * keyboardFocusChanged(). FocusRingOverlay is a sibling of its target and follows it through an
 * event filter, so the ring can lie outside the target's bounds. AnimatedValue reports each step
 * of a running animation through a callback.
 */
#include "kit/SettingsKit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>

#include <cmath>

namespace corvelle::kit {

QFont systemFont(qreal points, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // Sizes are really pixels. setPixelSize() takes only whole numbers, so a fractional size goes
    // through points: 11.5 at 96 dpi becomes 11.5 * 72 / 96 = 8.625 points.
    if (points == std::round(points)) {
        font.setPixelSize(static_cast<int>(points));
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(points * 72.0 / dpi);
    }
    font.setWeight(weight);
    return font;
}

QColor withOpacity(QColor color, qreal opacity) {
    // Scales the alpha the colour already has: 0.5 with an opacity of 0.5 gives 0.25.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Blends with the channels weighted by alpha, so a transparent end does not tint the result.
// Halfway from transparent black to opaque red, alpha is 0.5 and red is 0.5 / 0.5 = 1, a
// half-transparent pure red rather than a dark one.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    if (t <= 0) {
        return from;
    }
    if (t >= 1) {
        return to;
    }
    const auto lerp = [t](qreal a, qreal b) { return a + (b - a) * t; };
    const qreal alpha = lerp(from.alphaF(), to.alphaF());
    // Both ends are transparent here, and the division by alpha below would be by zero.
    if (alpha <= 0) {
        return QColor::fromRgbF(0, 0, 0, 0);
    }
    const auto channel = [&](qreal a, qreal b) {
        return static_cast<float>(lerp(a * from.alphaF(), b * to.alphaF()) / alpha);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), static_cast<float>(alpha));
}

QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) implicitly; the arguments are two control points and the end,
    // which has to be (1, 1).
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width) {
    if (color.alpha() == 0) {
        return;
    }
    // A pen is centred on its path, so moving the path in by half the width keeps the whole line
    // inside rect. With width 1.5 and radius 6, the path is inset by 0.75 and its radius is 5.25.
    const qreal inset = width / 2;
    painter.save();
    // Without this, a brush left set by the caller would fill the shape as well.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawPath(
        roundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, radius - inset)));
    painter.restore();
}

void paintLayer(QWidget* widget, qreal opacity, const std::function<void(QPainter&)>& draw) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (opacity >= 1) {
        draw(painter);
        return;
    }
    // The image has device pixels but carries the ratio, so draw works in the same widget
    // coordinates on either path and stays sharp on dense screens.
    const qreal ratio = widget->devicePixelRatioF();
    QImage layer(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setRenderHint(QPainter::TextAntialiasing);
        // A painter opened on an image does not pick up the widget's font as one opened on the
        // widget does.
        layerPainter.setFont(widget->font());
        draw(layerPainter);
    }
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
}

void KeyboardFocus::focusIn(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        visible_ = true;
        break;
    case Qt::ActiveWindowFocusReason:
        // When the window becomes active again, the ring returns only if it was showing as the
        // window lost activation.
        visible_ = beforeDeactivation_;
        break;
    default:
        visible_ = false;
        break;
    }
}

void KeyboardFocus::focusOut(Qt::FocusReason reason) {
    // Must come before visible_ is cleared. Losing focus for any other reason also resets the
    // remembered value.
    beforeDeactivation_ = reason == Qt::ActiveWindowFocusReason && visible_;
    visible_ = false;
}

void KeyboardFocusButton::mousePressEvent(QMouseEvent* event) {
    keyboardFocus_.pointerPressed();
    keyboardFocusChanged();
    QAbstractButton::mousePressEvent(event);
}

void KeyboardFocusButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(event->reason());
    keyboardFocusChanged();
    QAbstractButton::focusInEvent(event);
}

void KeyboardFocusButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_.focusOut(event->reason());
    keyboardFocusChanged();
    QAbstractButton::focusOutEvent(event);
}

AnimatedValue::AnimatedValue(QWidget* owner, int milliseconds, const QEasingCurve& curve, qreal initial,
                             std::function<void()> changed)
    : animation_(new QVariantAnimation(owner)), changed_(std::move(changed)), value_(initial),
      target_(initial) {
    animation_->setDuration(milliseconds);
    animation_->setEasingCurve(curve);
    if (!changed_) {
        changed_ = [owner] { owner->update(); };
    }
    // The slot captures this, so the object must keep its address for as long as the connection
    // exists.
    QObject::connect(animation_, &QVariantAnimation::valueChanged, owner, [this](const QVariant& value) {
        value_ = value.toReal();
        changed_();
    });
}

void AnimatedValue::animateTo(qreal target, bool animated) {
    // A run already heading for this target is not restarted. A call without animation during such
    // a run still goes on, to end it and jump to the target.
    if (target == target_ && (animated || !isRunning())) {
        return;
    }
    target_ = target;
    animation_->stop();
    if (animated && value_ != target) {
        // Starting from the current value avoids a jump on reversal: a run from 0 to 1 turned back
        // at 0.4 goes from 0.4 to 0, over the full duration.
        animation_->setStartValue(value_);
        animation_->setEndValue(target);
        animation_->start();
        return;
    }
    value_ = target;
    changed_();
}

bool AnimatedValue::isRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

FocusRingOverlay::FocusRingOverlay(QWidget* target, qreal radius, qreal outset, qreal width)
    : QWidget(target->parentWidget()), target_(target), radius_(radius), outset_(outset), width_(width) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

void FocusRingOverlay::setColor(const QColor& color) {
    color_ = color;
    update();
}

void FocusRingOverlay::setRingVisible(bool visible) {
    ringVisible_ = visible;
    follow();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::ParentChange:
            // The overlay must share the target's parent, because follow() uses the target's
            // geometry in that parent's coordinates. Reparenting also hides a widget, so follow()
            // has to run afterwards.
            setParent(target_->parentWidget());
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::follow() {
    // Widget geometry is in whole pixels, so the outset is rounded up and paintEvent() takes the
    // excess back.
    const int outset = static_cast<int>(std::ceil(outset_));
    if (target_ == nullptr || parentWidget() == nullptr) {
        hide();
        return;
    }
    setGeometry(target_->geometry().adjusted(-outset, -outset, outset, outset));
    const bool shown = ringVisible_ && target_->isVisible();
    setVisible(shown);
    if (shown) {
        // Keeps the ring above siblings that were added or raised later.
        raise();
    }
}

void FocusRingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For an outset of 2.5 the overlay extends 3 beyond the target and the slack is 0.5, so the
    // ring's outer edge lies exactly 2.5 outside it.
    const qreal slack = std::ceil(outset_) - outset_;
    strokeInside(painter, QRectF(rect()).adjusted(slack, slack, -slack, -slack), radius_, color_, width_);
}

} // namespace corvelle::kit
