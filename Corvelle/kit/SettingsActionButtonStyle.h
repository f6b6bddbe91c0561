#pragma once

#include "look/ColorScheme.h"

#include <QColor>
#include <QFont>

#include <cstdint>

namespace corvelle {

// The look of every ordinary push button of the settings windows: a tone that says how prominent the action
// is, and a size. SettingsActionButton draws a button in it.
struct SettingsActionButtonStyle {
    enum class Tone : std::uint8_t {
        primary,     // the main action, filled with the accent colour
        secondary,   // an ordinary action on a neutral plate with a hairline
        quiet,       // a text-like action with no plate until hovered
        link,        // a text-like action in the accent colour, with no plate until hovered
        destructive, // an action in red
    };
    enum class Size : std::uint8_t { regular, compact, icon };

    struct Metrics {
        qreal fontSize;
        QFont::Weight weight;
        qreal horizontalPadding;
        qreal minimumWidth;
        qreal minimumHeight;
    };

    // The drawn state of one button: its style, the environment and the pointer.
    struct ActionBody {
        Tone tone;
        Size size;
        ColorScheme colorScheme;
        bool isEnabled;
        bool isFocused;
        bool reduceMotion;
        bool hovering;
        bool pressed;

        // Enabled and either hovered or pressed.
        bool isActive() const { return isEnabled && (hovering || pressed); }
        QColor foreground() const;
        QColor background() const;
        QColor border() const;
        qreal opacity() const { return isEnabled ? 1.0 : 0.4; }
        qreal scale() const { return pressed && isEnabled && !reduceMotion ? 0.98 : 1.0; }
        bool showsFocusRing() const { return isFocused && isEnabled; }
    };

    Tone tone;
    Size size;

    Metrics metrics() const;

    static constexpr qreal cornerRadius = 8;
    static constexpr qreal borderWidth = 0.75;
    static constexpr qreal focusRingRadius = 10;
    static constexpr qreal focusRingWidth = 2;
    static constexpr qreal focusRingOutset = 3;
    static constexpr qreal focusRingOpacity = 0.7;
    static constexpr int activeAnimationMilliseconds = 120;
    static constexpr int pressAnimationMilliseconds = 100;

    bool operator==(const SettingsActionButtonStyle&) const = default;
};

} // namespace corvelle
