#pragma once

#include "look/ColorScheme.h"

#include <QPalette>

namespace corvelle {

// The one palette of the application for a colour scheme, so that every widget Qt draws itself (menu bars,
// menus, dialogs, text fields, scroll bars) follows the scheme that the program's own views paint in.
class ApplicationPalette {
public:
    ApplicationPalette() = delete;

    static QPalette forScheme(ColorScheme scheme);
    // Makes it the application's palette.
    static void apply(ColorScheme scheme);
};

} // namespace corvelle
