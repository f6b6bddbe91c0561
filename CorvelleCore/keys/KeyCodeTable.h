#pragma once

#include <cstdint>
#include <optional>

namespace corvelle {

// macOS virtual key codes, which every model and file keeps, against X11 keycodes (Linux evdev codes + 8) of
// a standard keyboard, and the hot-key modifier mask against X11 modifier masks: Control = Control, Option =
// Alt (Mod1), Command = Super (Mod4), Shift = Shift.
class KeyCodeTable {
public:
    static constexpr std::uint16_t x11ShiftMask = 1;
    static constexpr std::uint16_t x11LockMask = 2;
    static constexpr std::uint16_t x11ControlMask = 4;
    static constexpr std::uint16_t x11Mod1Mask = 8;
    static constexpr std::uint16_t x11Mod4Mask = 64;
    // The X11 modifiers a chord can hold; the others (locks, Mod2, Mod3, Mod5) are not part of a chord.
    static constexpr std::uint16_t x11ChordMask = x11ShiftMask | x11ControlMask | x11Mod1Mask | x11Mod4Mask;

    static std::optional<std::uint8_t> x11KeyCode(std::uint16_t macKeyCode);
    static std::optional<std::uint16_t> macKeyCode(std::uint32_t x11KeyCode);

    // None when the mask holds a bit other than command, shift, option and control.
    static std::optional<std::uint16_t> x11Modifiers(std::uint32_t carbonFlags);
};

} // namespace corvelle
