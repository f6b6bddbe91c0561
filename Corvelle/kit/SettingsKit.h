#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

// Drawing and behaviour shared by the controls of the settings kit.
namespace corvelle::kit {

// The system font at a size in 72-dpi points, which are device-independent pixels here.
QFont systemFont(qreal points, QFont::Weight weight);

// The colour with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);
// Interpolates premultiplied, so fading from clear to white never passes through grey.
QColor mix(const QColor& from, const QColor& to, qreal t);

QEasingCurve easeOut();
QEasingCurve easeInOut();

QPainterPath roundedRect(const QRectF& rect, qreal radius);
// A hairline or ring stroked inside `rect`, so it never grows the shape.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width);

// Paints a widget's content as one layer at `opacity`, so overlapping fills do not show through each other
// when a control is dimmed.
void paintLayer(QWidget* widget, qreal opacity, const std::function<void(QPainter&)>& draw);

// Whether a widget's focus came from the keyboard: the focus ring shows after Tab and never after a click.
class KeyboardFocus {
public:
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    void pointerPressed() { visible_ = false; }
    bool isVisible() const { return visible_; }

private:
    bool visible_ = false;
    // Kept while the window is inactive, so the ring returns with the window.
    bool beforeDeactivation_ = false;
};

// A button that keeps its KeyboardFocus up to date from its own pointer and focus events.
class KeyboardFocusButton : public QAbstractButton {
public:
    explicit KeyboardFocusButton(QWidget* parent = nullptr) : QAbstractButton(parent) {}

protected:
    bool isKeyboardFocusVisible() const { return keyboardFocus_.isVisible(); }
    // Runs after the keyboard focus may have changed, before the event reaches QAbstractButton.
    virtual void keyboardFocusChanged() {}

    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyboardFocus keyboardFocus_;
};

// A number that eases towards its target, or jumps there when motion is reduced.
class AnimatedValue {
public:
    AnimatedValue(QWidget* owner, int milliseconds, const QEasingCurve& curve, qreal initial,
                  std::function<void()> changed = {});
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    void animateTo(qreal target, bool animated);
    qreal value() const { return value_; }
    qreal target() const { return target_; }
    bool isRunning() const;

private:
    QVariantAnimation* animation_;
    std::function<void()> changed_;
    qreal value_;
    qreal target_;
};

// A focus ring drawn around a widget and beyond its edges, as a sibling above it (a widget cannot paint
// outside itself).
class FocusRingOverlay : public QWidget {
public:
    FocusRingOverlay(QWidget* target, qreal radius, qreal outset, qreal width);

    void setColor(const QColor& color);
    void setRingVisible(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> target_;
    qreal radius_;
    qreal outset_;
    qreal width_;
    QColor color_;
    bool ringVisible_ = false;
};

} // namespace corvelle::kit
