#include "keys/KeyCodeTable.h"

#include <algorithm>
#include <array>

namespace corvelle {

namespace {

struct Pair {
    std::uint16_t mac;
    std::uint8_t x11;
};

// The ANSI keyboard plus the ISO key beside left Shift; Help sits where PC keyboards have Insert, and the
// keypad's Clear where they have Num Lock. Fn has no X11 keycode.
constexpr std::array<Pair, 113> pairs{{
    {0, 38},    // A
    {1, 39},    // S
    {2, 40},    // D
    {3, 41},    // F
    {4, 43},    // H
    {5, 42},    // G
    {6, 52},    // Z
    {7, 53},    // X
    {8, 54},    // C
    {9, 55},    // V
    {10, 94},   // ISO section key
    {11, 56},   // B
    {12, 24},   // Q
    {13, 25},   // W
    {14, 26},   // E
    {15, 27},   // R
    {16, 29},   // Y
    {17, 28},   // T
    {18, 10},   // 1
    {19, 11},   // 2
    {20, 12},   // 3
    {21, 13},   // 4
    {22, 15},   // 6
    {23, 14},   // 5
    {24, 21},   // =
    {25, 18},   // 9
    {26, 16},   // 7
    {27, 20},   // -
    {28, 17},   // 8
    {29, 19},   // 0
    {30, 35},   // ]
    {31, 32},   // O
    {32, 30},   // U
    {33, 34},   // [
    {34, 31},   // I
    {35, 33},   // P
    {36, 36},   // Return
    {37, 46},   // L
    {38, 44},   // J
    {39, 48},   // '
    {40, 45},   // K
    {41, 47},   // ;
    {42, 51},   // backslash
    {43, 59},   // ,
    {44, 61},   // /
    {45, 57},   // N
    {46, 58},   // M
    {47, 60},   // .
    {48, 23},   // Tab
    {49, 65},   // Space
    {50, 49},   // `
    {51, 22},   // Delete (backspace)
    {53, 9},    // Escape
    {54, 134},  // right Command (Super_R)
    {55, 133},  // Command (Super_L)
    {56, 50},   // Shift
    {57, 66},   // Caps Lock
    {58, 64},   // Option (Alt_L)
    {59, 37},   // Control
    {60, 62},   // right Shift
    {61, 108},  // right Option (Alt_R)
    {62, 105},  // right Control
    {64, 195},  // F17
    {65, 91},   // keypad .
    {67, 63},   // keypad *
    {69, 86},   // keypad +
    {71, 77},   // keypad Clear (Num Lock)
    {72, 123},  // volume up
    {73, 122},  // volume down
    {74, 121},  // mute
    {75, 106},  // keypad /
    {76, 104},  // keypad Enter
    {78, 82},   // keypad -
    {79, 196},  // F18
    {80, 197},  // F19
    {81, 125},  // keypad =
    {82, 90},   // keypad 0
    {83, 87},   // keypad 1
    {84, 88},   // keypad 2
    {85, 89},   // keypad 3
    {86, 83},   // keypad 4
    {87, 84},   // keypad 5
    {88, 85},   // keypad 6
    {89, 79},   // keypad 7
    {90, 198},  // F20
    {91, 80},   // keypad 8
    {92, 81},   // keypad 9
    {96, 71},   // F5
    {97, 72},   // F6
    {98, 73},   // F7
    {99, 69},   // F3
    {100, 74},  // F8
    {101, 75},  // F9
    {103, 95},  // F11
    {105, 191}, // F13
    {106, 194}, // F16
    {107, 192}, // F14
    {109, 76},  // F10
    {111, 96},  // F12
    {113, 193}, // F15
    {114, 118}, // Help (Insert)
    {115, 110}, // Home
    {116, 112}, // Page Up
    {117, 119}, // Forward Delete
    {118, 70},  // F4
    {119, 115}, // End
    {120, 68},  // F2
    {121, 117}, // Page Down
    {122, 67},  // F1
    {123, 113}, // left arrow
    {124, 114}, // right arrow
    {125, 116}, // down arrow
    {126, 111}, // up arrow
}};

} // namespace

std::optional<std::uint8_t> KeyCodeTable::x11KeyCode(std::uint16_t macKeyCode) {
    const auto* found =
        std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.mac == macKeyCode; });
    if (found == pairs.end()) {
        return std::nullopt;
    }
    return found->x11;
}

std::optional<std::uint16_t> KeyCodeTable::macKeyCode(std::uint32_t x11KeyCode) {
    const auto* found =
        std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.x11 == x11KeyCode; });
    if (found == pairs.end()) {
        return std::nullopt;
    }
    return found->mac;
}

std::optional<std::uint16_t> KeyCodeTable::x11Modifiers(std::uint32_t carbonFlags) {
    struct Modifier {
        std::uint32_t carbon;
        std::uint16_t x11;
    };
    constexpr Modifier modifiers[] = {
        {256, x11Mod4Mask}, {512, x11ShiftMask}, {2048, x11Mod1Mask}, {4096, x11ControlMask}};
    std::uint16_t mask = 0;
    for (const Modifier& modifier : modifiers) {
        if ((carbonFlags & modifier.carbon) != 0) {
            mask |= modifier.x11;
            carbonFlags &= ~modifier.carbon;
        }
    }
    if (carbonFlags != 0) {
        return std::nullopt;
    }
    return mask;
}

} // namespace corvelle
