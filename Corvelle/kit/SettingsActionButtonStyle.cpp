/*
 * Maps a tone, a size and the pointer state to the numbers and colours a button is drawn with. The
 * metrics depend on the size alone. The three colour methods each fetch the palette for the scheme
 * and switch on the tone, and isActive() picks the stronger variant for all tones but primary.
 * Nothing is stored between calls, so a changed flag counts from the next call on.
 */
#include "kit/SettingsActionButtonStyle.h"

#include "kit/SettingsKit.h"
#include "look/UiColors.h"

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

const QColor clear = QColor::fromRgbF(0, 0, 0, 0);

QColor white(qreal opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

QColor black(qreal opacity) {
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
}

} // namespace

SettingsActionButtonStyle::Metrics SettingsActionButtonStyle::metrics() const {
    switch (size) {
    case Size::regular:
        // In the field order of Metrics: font size, weight, horizontal padding, minimum width,
        // minimum height.
        return {13, QFont::Medium, 14, 0, 32};
    case Size::compact:
        return {12, QFont::Medium, 10, 0, 28};
    case Size::icon:
        // No padding here, so the minimum width of 30 keeps a narrow symbol from shrinking the
        // button.
        return {13, QFont::Medium, 0, 30, 32};
    }
    // Reaching this is undefined behaviour in a release build, so a new Size needs its own case
    // above.
    Q_UNREACHABLE();
}

QColor SettingsActionButtonStyle::ActionBody::foreground() const {
    const UiColors colors = UiColors::forScheme(colorScheme);
    switch (tone) {
    case Tone::primary:
        return colors.textOnAccent;
    case Tone::secondary:
        if (isActive()) {
            return colors.accent;
        }
        return size == Size::icon ? colors.secondaryText : colors.primaryText;
    case Tone::quiet:
        return isActive() ? colors.accent : colors.secondaryText;
    case Tone::link:
        return colors.accent;
    case Tone::destructive:
        // With text the action is red even when disabled; an icon stays grey until it is hovered
        // or pressed.
        if (size != Size::icon || isActive()) {
            return colors.red;
        }
        return colors.secondaryText;
    }
    Q_UNREACHABLE();
}

QColor SettingsActionButtonStyle::ActionBody::background() const {
    const UiColors colors = UiColors::forScheme(colorScheme);
    const bool dark = colorScheme == ColorScheme::dark;
    switch (tone) {
    case Tone::primary:
        // Hover and press lighten the plate whether or not the button is enabled.
        return kit::withOpacity(colors.accent, pressed ? 0.8 : hovering ? 0.9 : 1.0);
    case Tone::secondary:
        if (isActive()) {
            // Active without pressed means hovered, so 0.075 is the hover plate and 0.13 the
            // pressed one.
            return kit::withOpacity(colors.accent, pressed ? 0.13 : 0.075);
        }
        if (size == Size::icon) {
            return clear;
        }
        return white(dark ? 0.055 : 0.9);
    case Tone::quiet:
    case Tone::link:
        return isActive() ? kit::withOpacity(colors.primaryText, 0.055) : clear;
    case Tone::destructive:
        if (isActive()) {
            return kit::withOpacity(colors.red, 0.10);
        }
        // Red at zero opacity paints nothing, so an idle icon has no plate.
        return kit::withOpacity(colors.red, size == Size::icon ? 0 : 0.035);
    }
    Q_UNREACHABLE();
}

QColor SettingsActionButtonStyle::ActionBody::border() const {
    const UiColors colors = UiColors::forScheme(colorScheme);
    const bool dark = colorScheme == ColorScheme::dark;
    switch (tone) {
    case Tone::primary:
    case Tone::quiet:
    case Tone::link:
        return clear;
    case Tone::secondary:
        if (isActive()) {
            return kit::withOpacity(colors.accent, 0.28);
        }
        if (size == Size::icon) {
            return clear;
        }
        return dark ? white(0.075) : black(0.085);
    case Tone::destructive:
        // Tested before isActive(), so a destructive icon gets no hairline even while its hover
        // plate shows.
        if (size == Size::icon) {
            return kit::withOpacity(colors.red, 0);
        }
        return kit::withOpacity(colors.red, isActive() ? 0.32 : 0.18);
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
