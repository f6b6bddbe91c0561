/*
 * Builds the translucent colour lists of the glass look from white, black and a green accent,
 * choosing a set by the palette's colorScheme. The lists are built anew on each call, and the
 * position of a colour in its list carries its meaning.
 */
#include "look/Palette.h"

namespace corvelle {

namespace {

QColor white(float opacity) {
    return QColor::fromRgbF(1, 1, 1, opacity);
}

QColor black(float opacity) {
    return QColor::fromRgbF(0, 0, 0, opacity);
}

} // namespace

QList<QColor> Palette::glassRim() const {
    if (colorScheme == ColorScheme::dark) {
        return {white(0.64f), white(0.12f), black(0.24f), white(0.32f)};
    }
    return {white(0.98f), black(0.10f), black(0.18f), white(0.82f)};
}

QList<QColor> Palette::selectedGlass() const {
    if (colorScheme == ColorScheme::dark) {
        // The same red, green and blue as the dark accent in UiColors, written out again here, so
        // a change to one does not reach the other. The light branch repeats the light accent
        // likewise.
        const auto accent = [](float opacity) { return QColor::fromRgbF(0.55f, 0.88f, 0.75f, opacity); };
        return {white(0.12f), accent(0.14f), accent(0.07f)};
    }
    const auto accent = [](float opacity) { return QColor::fromRgbF(0.12f, 0.43f, 0.35f, opacity); };
    return {white(0.80f), accent(0.10f), accent(0.045f)};
}

} // namespace corvelle
