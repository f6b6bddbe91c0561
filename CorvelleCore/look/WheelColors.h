#pragma once

#include "look/ColorScheme.h"

#include <QColor>

namespace corvelle {

// The colours every picture of the wheel is drawn with, for one colour scheme (sRGB): the shared accent and
// inks, and the wheel's own.
struct WheelColors {
    QColor accent;
    QColor primaryInk;
    QColor secondaryInk;
    // The opaque material of the wheel's body.
    QColor panelFill;
    // Laid over the opaque material when the glass look is off.
    QColor solidTint;
    QColor softShadow;
    QColor hairline;
    // The centre's caption, instruction and cancel hint.
    QColor mutedInk;

    static WheelColors forScheme(ColorScheme scheme);

    // The colour with its opacity multiplied by factor.
    static QColor times(QColor color, double factor);
};

} // namespace corvelle
