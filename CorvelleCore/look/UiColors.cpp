/*
 * Supplies the complete set of shared colour roles for the light or the dark scheme.
 * WheelColors::forScheme() takes its accent and inks from here, so a change to those reaches the
 * wheel as well.
 */
#include "look/UiColors.h"

namespace corvelle {

UiColors UiColors::forScheme(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        // Designated initialisers must keep the order in which the struct declares its fields.
        // Colours given without a fourth component are opaque; hairline and cardFill are faint
        // overlays whose look depends on what lies beneath them.
        return {
            .accent = QColor::fromRgbF(0.55f, 0.88f, 0.75f),
            .primaryText = QColor::fromRgbF(1, 1, 1, 0.92f),
            .secondaryText = QColor::fromRgbF(0.52f, 0.57f, 0.60f),
            .windowBackground = QColor::fromRgbF(0.075f, 0.085f, 0.10f),
            .textOnAccent = QColor::fromRgbF(0.07f, 0.20f, 0.16f),
            .hairline = QColor::fromRgbF(1, 1, 1, 0.075f),
            .cardFill = QColor::fromRgbF(1, 1, 1, 0.025f),
            .warning = QColor(255, 159, 10),
            .warningText = QColor::fromRgbF(0.98f, 0.74f, 0.36f),
            .red = QColor(255, 69, 58),
        };
    }
    // Any scheme other than dark ends here. The card fill is far denser than in the dark set, 0.78
    // against 0.025.
    return {
        .accent = QColor::fromRgbF(0.12f, 0.43f, 0.35f),
        .primaryText = QColor::fromRgbF(0.14f, 0.17f, 0.19f),
        .secondaryText = QColor::fromRgbF(0.40f, 0.45f, 0.48f),
        .windowBackground = QColor::fromRgbF(0.955f, 0.962f, 0.968f),
        .textOnAccent = QColor::fromRgbF(1, 1, 1),
        .hairline = QColor::fromRgbF(0, 0, 0, 0.085f),
        .cardFill = QColor::fromRgbF(1, 1, 1, 0.78f),
        .warning = QColor(255, 149, 0),
        .warningText = QColor::fromRgbF(0.53f, 0.29f, 0.04f),
        .red = QColor(255, 59, 48),
    };
}

} // namespace corvelle
