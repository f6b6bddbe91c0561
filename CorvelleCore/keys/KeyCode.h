#pragma once

#include <cstdint>

namespace corvelle {

// The virtual key codes that the models and files keep, by name; KeyCodeTable maps them to this desktop's
// keycodes. A letter, digit or sign names the key where a US layout has it; the code is the same whatever the
// layout.
namespace KeyCode {

inline constexpr std::uint16_t a = 0;
inline constexpr std::uint16_t s = 1;
inline constexpr std::uint16_t f = 3;
inline constexpr std::uint16_t z = 6;
inline constexpr std::uint16_t q = 12;
inline constexpr std::uint16_t y = 16;
inline constexpr std::uint16_t t = 17;
inline constexpr std::uint16_t one = 18;
inline constexpr std::uint16_t two = 19;
inline constexpr std::uint16_t equal = 24;
inline constexpr std::uint16_t o = 31;
inline constexpr std::uint16_t leftBracket = 33;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t j = 38;
inline constexpr std::uint16_t k = 40;
inline constexpr std::uint16_t semicolon = 41;
inline constexpr std::uint16_t backslash = 42;
inline constexpr std::uint16_t n = 45;
inline constexpr std::uint16_t m = 46;
inline constexpr std::uint16_t period = 47;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t grave = 50;
// Backspace.
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;

// The modifier keys, Caps Lock and Function run from rightCommand to function; none can be a chord's key.
inline constexpr std::uint16_t rightCommand = 54;
inline constexpr std::uint16_t command = 55;
inline constexpr std::uint16_t shift = 56;
inline constexpr std::uint16_t capsLock = 57;
inline constexpr std::uint16_t option = 58;
inline constexpr std::uint16_t control = 59;
inline constexpr std::uint16_t rightShift = 60;
inline constexpr std::uint16_t rightOption = 61;
inline constexpr std::uint16_t rightControl = 62;
inline constexpr std::uint16_t function = 63;

inline constexpr std::uint16_t f17 = 64;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t f18 = 79;
inline constexpr std::uint16_t f19 = 80;
inline constexpr std::uint16_t f20 = 90;
inline constexpr std::uint16_t f5 = 96;
inline constexpr std::uint16_t f6 = 97;
inline constexpr std::uint16_t f7 = 98;
inline constexpr std::uint16_t f3 = 99;
inline constexpr std::uint16_t f8 = 100;
inline constexpr std::uint16_t f9 = 101;
inline constexpr std::uint16_t f11 = 103;
inline constexpr std::uint16_t f13 = 105;
inline constexpr std::uint16_t f16 = 106;
inline constexpr std::uint16_t f14 = 107;
inline constexpr std::uint16_t f10 = 109;
inline constexpr std::uint16_t f12 = 111;
inline constexpr std::uint16_t f15 = 113;
inline constexpr std::uint16_t help = 114;
inline constexpr std::uint16_t home = 115;
inline constexpr std::uint16_t pageUp = 116;
inline constexpr std::uint16_t forwardDelete = 117;
inline constexpr std::uint16_t f4 = 118;
inline constexpr std::uint16_t end = 119;
inline constexpr std::uint16_t f2 = 120;
inline constexpr std::uint16_t pageDown = 121;
inline constexpr std::uint16_t f1 = 122;

// The arrows run from leftArrow to upArrow.
inline constexpr std::uint16_t leftArrow = 123;
inline constexpr std::uint16_t rightArrow = 124;
inline constexpr std::uint16_t downArrow = 125;
inline constexpr std::uint16_t upArrow = 126;

} // namespace KeyCode
} // namespace corvelle
