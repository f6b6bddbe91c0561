/*
 * Assembles the wheel's colours for one scheme by taking the accent and both inks from UiColors
 * and adding the wheel's own fills, shadow and lines. times() then fades any of them by scaling
 * the opacity they already have.
 */
#include "look/WheelColors.h"

#include "look/UiColors.h"

namespace corvelle {

namespace {

QColor rgb(float red, float green, float blue) {
    return QColor::fromRgbF(red, green, blue);
}

QColor white(float opacity) {
    return QColor::fromRgbF(1, 1, 1, opacity);
}

QColor black(float opacity) {
    return QColor::fromRgbF(0, 0, 0, opacity);
}

} // namespace

WheelColors WheelColors::forScheme(ColorScheme scheme) {
    // Fetched with the same scheme that picks the branch below, so inks and panel always belong
    // together.
    const UiColors shared = UiColors::forScheme(scheme);
    if (scheme == ColorScheme::dark) {
        return {
            .accent = shared.accent,
            .primaryInk = shared.primaryText,
            .secondaryInk = shared.secondaryText,
            .panelFill = rgb(0.085f, 0.10f, 0.115f),
            .solidTint = black(0.30f),
            .softShadow = black(0.22f),
            .hairline = white(0.11f),
            .mutedInk = white(0.68f),
        };
    }
    return {
        .accent = shared.accent,
        .primaryInk = shared.primaryText,
        .secondaryInk = shared.secondaryText,
        .panelFill = rgb(0.96f, 0.97f, 0.98f),
        .solidTint = white(0.65f),
        .softShadow = black(0.11f),
        .hairline = black(0.09f),
        .mutedInk = black(0.60f),
    };
}

QColor WheelColors::times(QColor color, double factor) {
    // Scales the existing alpha instead of replacing it: the dark primary ink at 0.92 with factor
    // 0.5 becomes 0.46. Factors from 0 to 1 keep the result in the valid range. The colour arrives
    // by value, so the caller's own is unchanged.
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

} // namespace corvelle
