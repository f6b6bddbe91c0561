#pragma once

#include "kit/SettingsKit.h"

#include <QSlider>

namespace corvelle {

// A continuous slider over a range of numbers, drawn like the other settings controls: a thin track filled
// in the accent colour up to a round knob. It reports only what the user does (dragging, a click on the
// track, the arrow, page and Home/End keys) through moved(); setting the value from the owner's state never
// reports anything, so a refresh cannot write back.
class SettingsSlider : public QSlider {
    Q_OBJECT

public:
    SettingsSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double minimumValue() const { return minimum_; }
    double maximumValue() const { return maximum_; }
    double currentValue() const;
    // Shows the value, kept within the range; reports nothing.
    void setCurrentValue(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the knob's centre is for the value shown.
    QPointF knobCentre() const;

Q_SIGNALS:
    // The user moved the slider to this value, within the range.
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr int steps = 1000;

    double valueAt(int position) const;
    int positionFor(double value) const;
    int positionUnder(qreal x) const;
    void userMoves(int position);

    double minimum_;
    double maximum_;
    kit::KeyboardFocus keyboardFocus_;
};

} // namespace corvelle
