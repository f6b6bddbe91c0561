/*
 * Checks on a real X server that Caps Lock can be turned into F18 and back without a trace.
 * X11KeyboardServices or a HyperKeyMappingLease changes the key on one connection, and Keycode
 * reads the result on Qt's connection, so the comparison sees what the server holds and not what
 * the code under test remembers. A keycode's state is its keysyms together with its modifier rows,
 * and both have to come back. The tests change the layout and options of a shared display, so
 * scope objects clean up after them.
 */
#include "Linux/X11Connection.h"
#include "Linux/X11KeyboardServices.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "X11TestHelpers.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/Watchdog.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace corvelle;

namespace {

constexpr std::uint8_t capsLockKeycode = 66;
constexpr std::uint32_t f18Keysym = 0xffcf;
constexpr std::uint32_t capsLockKeysym = 0xffe5;
constexpr std::uint32_t controlKeysym = 0xffe3;
// Bit n stands for row n of the core modifier map, which starts with Shift, Lock and Control; Lock
// is therefore 2 and Control 4.
constexpr std::uint8_t lockRow = 1 << 1;
constexpr std::uint8_t controlRow = 1 << 2;

// What the server's core keymap holds for one keycode, read on the test's own connection.
struct Keycode {
    std::vector<std::uint32_t> keysyms;
    std::uint8_t rows = 0;

    // Compares the whole keysym list and the rows, so a restore that brings back only the first
    // keysym does not pass.
    bool operator==(const Keycode&) const = default;
    // 0 is X's NoSymbol; it also stands for a read that failed.
    std::uint32_t first() const { return keysyms.empty() ? 0 : keysyms.front(); }

    static Keycode read(std::uint8_t keycode) {
        xcb_connection_t* x = test::qtConnection();
        Keycode result;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
            xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, keycode, 1), nullptr), &std::free);
        if (mapping) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
            // Copied, because the keysyms lie inside the reply, which is freed on return.
            result.keysyms.assign(keysyms, keysyms + mapping->keysyms_per_keycode);
        }
        std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> modifiers(
            xcb_get_modifier_mapping_reply(x, xcb_get_modifier_mapping(x), nullptr), &std::free);
        if (modifiers) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
            // The reply is one flat array of eight rows. With 4 keycodes per modifier, index 4 is
            // the first slot of row 1, so finding keycode 66 there sets bit 1, the Lock row.
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < modifiers->keycodes_per_modifier; ++column) {
                    if (codes[row * modifiers->keycodes_per_modifier + column] == keycode) {
                        result.rows |= static_cast<std::uint8_t>(1 << row);
                    }
                }
            }
        }
        return result;
    }
};

// setxkbmap keeps the options it finds; the layout scope puts back the layout alone.
struct WithoutOptions {
    WithoutOptions() { test::KeyboardLayoutScope::set({QStringLiteral("-option"), QString()}); }
    ~WithoutOptions() { test::KeyboardLayoutScope::set({QStringLiteral("-option"), QString()}); }
};

// Null when the display cannot be opened, which the callers assert on.
std::unique_ptr<X11KeyboardServices> coreKeyboard() {
    std::shared_ptr<X11Connection> connection = X11Connection::open();
    return connection ? std::make_unique<X11KeyboardServices>(std::move(connection)) : nullptr;
}

} // namespace

TEST(X11HyperKeyMapping, TheCoreKeyboardIsTheOneKeyboard) {
    const auto keyboards = coreKeyboard();
    ASSERT_TRUE(keyboards);
    const std::vector<KeyboardServices::Service> services = keyboards->services();
    ASSERT_EQ(services.size(), 1U);
    // Page 1 with usage 6 is a keyboard on the Generic Desktop page of the HID usage tables.
    EXPECT_EQ(services[0].usagePage, 1U);
    EXPECT_EQ(services[0].usage, 6U);
    EXPECT_NE(services[0].registryID, 0U);
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(keyboards->userKeyMapping(services[0].registryID)),
              std::vector<HIDKeyMapping>{})
        << "an unmapped Caps Lock is no entry";
}

// The lease maps Caps Lock's keycode to F18 out of every modifier row, and its stop puts back exactly what
// was there, whatever the user had made of the key.
TEST(X11HyperKeyMapping, TheLeasePutsBackExactlyTheKeycodeItFound) {
    const test::KeyboardLayoutScope layout;
    // Declared after the layout scope and so destroyed before it: the options are cleared first,
    // then the layout goes back.
    const WithoutOptions options;
    struct Case {
        const char* name;
        QStringList layout;
        std::uint32_t keysym;
        std::uint8_t rows;
    };
    // The empty option clears what is set, so that the second case starts from ctrl:nocaps alone.
    const Case cases[] = {
        {"Caps Lock",
         {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-option"), QString()},
         capsLockKeysym,
         lockRow},
        {"Caps Lock as Control",
         {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-option"), QString(),
          QStringLiteral("-option"), QStringLiteral("ctrl:nocaps")},
         controlKeysym,
         controlRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::KeyboardLayoutScope::set(c.layout));
        const Keycode before = Keycode::read(capsLockKeycode);
        // Makes sure the layout change took effect; a restore to the wrong starting point would
        // prove nothing.
        ASSERT_EQ(before.first(), c.keysym);
        ASSERT_EQ(before.rows, c.rows);

        const auto keyboards = coreKeyboard();
        ASSERT_TRUE(keyboards);
        // A new folder for each case, so nothing left on disk by the first can influence the
        // second.
        const test::TempDir folder;
        {
            HyperKeyMappingLease lease(*keyboards, folder.path());
            lease.refresh(true);
            const Keycode mapped = Keycode::read(capsLockKeycode);
            EXPECT_EQ(mapped.first(), f18Keysym);
            EXPECT_EQ(mapped.rows, 0) << "out of Lock and every other row";

            EXPECT_TRUE(lease.stop());
        }
        // Read after the lease is destroyed too, so its destructor must not touch the key again
        // after the stop.
        EXPECT_EQ(Keycode::read(capsLockKeycode), before);
    }
}

// The journal holds the keycode as it was, so another process on the same display can put it back.
TEST(X11HyperKeyMapping, AnotherProcessRestoresFromTheJournal) {
    const test::KeyboardLayoutScope layout;
    const WithoutOptions options;
    ASSERT_TRUE(test::KeyboardLayoutScope::set({QStringLiteral("-layout"), QStringLiteral("us"),
                                                QStringLiteral("-option"), QString(),
                                                QStringLiteral("-option"), QStringLiteral("ctrl:nocaps")}));
    const Keycode before = Keycode::read(capsLockKeycode);
    const auto keyboards = coreKeyboard();
    ASSERT_TRUE(keyboards);
    ASSERT_TRUE(keyboards->setUserKeyMapping(
        X11KeyboardServices::coreKeyboard,
        HIDKeyMapping::toUserKeyMapping(HIDKeyMapping::addingCapsLock({}).value())))
        << "maps without a journal";
    ASSERT_EQ(Keycode::read(capsLockKeycode).first(), f18Keysym);

    // A second set of services plays the other process. It knows the old state only from the
    // binding, built here from the values read before the mapping.
    const auto other = coreKeyboard();
    const KeycodeBinding binding{capsLockKeycode, before.keysyms, before.rows};
    EXPECT_TRUE(other->restoreKeycode(X11KeyboardServices::coreKeyboard, binding));
    EXPECT_EQ(Keycode::read(capsLockKeycode), before);
}
