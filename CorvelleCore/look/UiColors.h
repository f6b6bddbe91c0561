#pragma once

#include "look/ColorScheme.h"

#include <QColor>

namespace corvelle {

// The colour roles every view shares, for one colour scheme (sRGB).
struct UiColors {
    QColor accent;
    // Primary ink: titles and labels.
    QColor primaryText;
    // Secondary ink: summaries, hints and resting controls.
    QColor secondaryText;
    // The surface of the settings windows and the first-run guide.
    QColor windowBackground;
    QColor textOnAccent;
    QColor hairline;
    QColor cardFill;
    QColor warning;
    // Text on a warning tint: a banner's title, a badge.
    QColor warningText;
    QColor red;

    static UiColors forScheme(ColorScheme scheme);
};

} // namespace corvelle
