#pragma once

#include "look/ColorScheme.h"
#include "wheel/WheelStyle.h"

#include <QWidget>

class QPainter;

namespace corvelle {

// The 65 x 65 thumbnail of a wheel style with its north region highlighted, as the style pickers show it, in
// the colour scheme of the UI environment.
class WheelStyleSwatch : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 65;

    explicit WheelStyleSwatch(WheelStyle style, QWidget* parent = nullptr);

    WheelStyle style() const { return style_; }
    void setStyle(WheelStyle style);

    // Draws the swatch's 520-point design into the painter's current coordinates.
    static void paint(QPainter& painter, WheelStyle style, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WheelStyle style_;
};

} // namespace corvelle
