#pragma once

#include "keys/KeyCode.h"

#include <cstdint>

namespace corvelle::EventFlags {

// Modifier bits of an event record's flags, in the platform's layout: device-independent masks for each
// modifier and the device-dependent bits of the right-hand modifier keys.
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;

inline constexpr std::uint64_t rightCommand = 0x10;
inline constexpr std::uint64_t rightOption = 0x40;
inline constexpr std::uint64_t rightControl = 0x2000;

// The virtual modifiers the hyper key adds to the keys typed while it is held.
inline constexpr std::uint64_t hyperModifiers = shift | control | option | command;
inline constexpr std::uint64_t hyperModifiersWithoutShift = control | option | command;

// The bit a right-hand modifier key sets in its own events while it is down; none for any other key.
constexpr std::uint64_t deviceBit(std::uint16_t keyCode) {
    switch (keyCode) {
    case KeyCode::rightCommand:
        return rightCommand;
    case KeyCode::rightControl:
        return rightControl;
    case KeyCode::rightOption:
        return rightOption;
    default:
        return 0;
    }
}

} // namespace corvelle::EventFlags
