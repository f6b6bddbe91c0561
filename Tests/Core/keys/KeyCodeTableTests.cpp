/*
 * Checks the table between Mac key codes and X11 keycodes in both directions, and the translation
 * of modifier flags to an X11 mask. The first test sweeps whole ranges of codes, so a pair known
 * in one direction only, or two keys on one keycode, fails. The second compares chosen modifier
 * sets with their masks and then adds foreign bits.
 */
#include "keys/KeyCodeTable.h"
#include "keys/ShortcutModifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

using namespace corvelle;

TEST(KeyCodeTable, MapsBothWaysWithoutCollisions) {
    std::set<std::uint8_t> seen;
    for (std::uint16_t mac = 0; mac < 256; ++mac) {
        const std::optional<std::uint8_t> x11 = KeyCodeTable::x11KeyCode(mac);
        if (!x11) {
            continue;
        }
        // X11 keycodes start at 8.
        EXPECT_GE(*x11, 8) << mac;
        // The int() is needed because a uint8_t would print as a character.
        EXPECT_TRUE(seen.insert(*x11).second) << "two keys on X11 keycode " << int(*x11);
        EXPECT_EQ(KeyCodeTable::macKeyCode(*x11), mac);
    }
    // Runs past 255 so that large values cannot wrap: an answer for 256 would fail, since no 8-bit
    // keycode equals it.
    for (std::uint32_t x11 = 0; x11 < 300; ++x11) {
        if (const std::optional<std::uint16_t> mac = KeyCodeTable::macKeyCode(x11)) {
            EXPECT_EQ(KeyCodeTable::x11KeyCode(*mac), x11);
        }
    }
    // Every key of the standard keyboard: the codes below 128 less the unused ones, Fn, and the JIS and PC
    // menu keys.
    constexpr std::uint16_t absent[] = {52, 63, 66, 68, 70, 77, 93, 94, 95, 102, 104, 108, 110, 112, 127};
    // Fails both when a listed code gains an entry and when an unlisted one loses it.
    for (std::uint16_t mac = 0; mac < 128; ++mac) {
        const bool isAbsent = std::find(std::begin(absent), std::end(absent), mac) != std::end(absent);
        EXPECT_EQ(KeyCodeTable::x11KeyCode(mac).has_value(), !isAbsent) << mac;
    }
}

TEST(KeyCodeTable, ModifiersFollowTheDesktopContract) {
    struct Case {
        ShortcutModifiers modifiers;
        std::uint16_t x11;
    };
    const Case cases[] = {
        {ShortcutModifiers::none(), 0},
        {ShortcutModifiers::control(), KeyCodeTable::x11ControlMask},
        {ShortcutModifiers::option(), KeyCodeTable::x11Mod1Mask},
        {ShortcutModifiers::command(), KeyCodeTable::x11Mod4Mask},
        {ShortcutModifiers::shift(), KeyCodeTable::x11ShiftMask},
        {ShortcutModifiers::control() | ShortcutModifiers::option(),
         KeyCodeTable::x11ControlMask | KeyCodeTable::x11Mod1Mask},
        {ShortcutModifiers::all(), KeyCodeTable::x11ChordMask},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeTable::x11Modifiers(c.modifiers.carbonFlags()), c.x11) << int(c.modifiers.rawValue);
    }
    // Caps Lock (1024) and the right-hand bits name no chord modifier.
    for (const std::uint32_t foreign : {1024U, 8192U, 1U}) {
        // One foreign bit makes the whole result empty, even beside a valid Control flag; it is
        // not dropped.
        EXPECT_EQ(KeyCodeTable::x11Modifiers(ShortcutModifiers::control().carbonFlags() | foreign),
                  std::nullopt);
    }
}
