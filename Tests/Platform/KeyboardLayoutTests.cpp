/*
 * Checks that a shortcut recorded on one keyboard is labelled with what the same physical key
 * types on the current layout, using a German layout built by name. Labels are tested singly, then
 * through a labeler applied to whole chords, and last with no display to take a layout from.
 */
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "keys/KeyChord.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Gives null when the named layout cannot be built, which lets a test stop at an assertion before
// using it.
std::shared_ptr<const KeyboardLayout> layout(const char* name) {
    std::optional<XkbKeyCharacters> characters = XkbKeyCharacters::fromNames(QString::fromLatin1(name));
    return characters ? std::make_shared<XkbKeyboardLayout>(std::move(*characters)) : nullptr;
}

} // namespace

TEST(KeyboardLayout, RelabelsStoredKeysForTheLayout) {
    const std::shared_ptr<const KeyboardLayout> german = layout("de");
    ASSERT_TRUE(german);
    struct Case {
        const char* name;
        KeyInput stored;
        QString label;
    };
    // The key code decides, not the stored text: German swaps Y and Z. The stored label is the
    // fallback for dead keys, keys that type nothing and codes with no counterpart.
    const Case cases[] = {
        {"the key recorded as Z types Y", {KeyCode::z, QStringLiteral("Z")}, QStringLiteral("Y")},
        {"the key recorded as Y types Z", {KeyCode::y, QStringLiteral("Y")}, QStringLiteral("Z")},
        {"a letter of its own", {KeyCode::semicolon, QStringLiteral(";")}, QStringLiteral("Ö")},
        {"a named key", {KeyCode::space, QStringLiteral("Space")}, QStringLiteral("Space")},
        {"a dead key keeps its label", {KeyCode::equal, QStringLiteral("=")}, QStringLiteral("=")},
        {"a key without characters keeps its label",
         {KeyCode::help, QStringLiteral("键 114")},
         QStringLiteral("键 114")},
        {"a code without a keycode keeps its label", {127, QStringLiteral("X")}, QStringLiteral("X")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(german->label(c.stored), c.label);
    }
}

TEST(KeyboardLayout, ItsLabelerRelabelsChordsAndKeepsTheLayout) {
    // The layout pointer is a temporary, so the labeler has to share ownership for the calls below
    // to work.
    KeyLabeler labeler = KeyboardLayout::labeler(layout("de"));
    const KeyChord commandZ{ShortcutModifiers::command() | ShortcutModifiers::shift(),
                            KeyInput{KeyCode::z, QStringLiteral("Z")}};
    // Keycaps put Shift before Super, while the spoken form below puts Super first.
    EXPECT_EQ(commandZ.displayKeycaps(labeler),
              (QStringList{QStringLiteral("Shift"), QStringLiteral("Super"), QStringLiteral("Y")}));
    EXPECT_EQ(commandZ.displayKeyNames(labeler), QStringLiteral("Super + Shift + Y"));
}

TEST(KeyboardLayout, WithoutADisplayNoKeyTypesAnything) {
    const std::shared_ptr<const KeyboardLayout> current = XkbKeyboardLayout::current();
    // The current layout is still an object without a display; it just has no characters, so
    // labels stay as stored.
    EXPECT_EQ(current->characters(KeyCode::z), std::nullopt);
    EXPECT_EQ(current->label({KeyCode::z, QStringLiteral("Z")}), QStringLiteral("Z"));
}
