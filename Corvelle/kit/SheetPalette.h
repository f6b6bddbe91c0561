#pragma once

#include "look/ColorScheme.h"
#include "look/UiColors.h"

#include <QPalette>

namespace corvelle {

// The palette of a sheet in the shared colours: its background and ink, and text fields that read in the
// scheme (a light field would hide the dark scheme's light text).
inline QPalette sheetPalette(QPalette palette, const UiColors& colors, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, colors.windowBackground);
        palette.setColor(group, QPalette::WindowText, colors.primaryText);
        palette.setColor(group, QPalette::Text, colors.primaryText);
        palette.setColor(group, QPalette::ButtonText, colors.primaryText);
        palette.setColor(group, QPalette::PlaceholderText, colors.secondaryText);
        palette.setColor(group, QPalette::Base,
                         dark ? QColor::fromRgbF(0.12f, 0.13f, 0.15f) : QColor::fromRgbF(1, 1, 1));
        palette.setColor(group, QPalette::Highlight, colors.accent);
        palette.setColor(group, QPalette::HighlightedText, colors.textOnAccent);
    }
    return palette;
}

} // namespace corvelle
