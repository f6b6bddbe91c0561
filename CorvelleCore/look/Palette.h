#pragma once

#include "look/ColorScheme.h"

#include <QColor>
#include <QList>

namespace corvelle {

// The gradients of the wheel's glass look: the rim and the selected tile, for one colour scheme.
struct Palette {
    ColorScheme colorScheme = ColorScheme::light;

    // Four colours from the top of the rim to its bottom.
    QList<QColor> glassRim() const;
    // Three colours of the selected tile's glass.
    QList<QColor> selectedGlass() const;
};

} // namespace corvelle
