/*
 * Fixes the rules for key inputs, chords, presets and cancellation modes: which values are valid,
 * when two chords are the same, how they read as text, when they count as pressed or released, and
 * how they pass through JSON. Validity and decoding are separate steps, so a chord can be read
 * successfully and still be invalid. Most chords are built from raw modifier bits, which lets the
 * tests reach values that the named modifiers cannot form.
 */
#include "JsonText.h"
#include "QtPrinters.h"
#include "keys/CancellationMode.h"
#include "keys/KeyChord.h"
#include "keys/KeyCode.h"
#include "keys/Shortcut.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {
// Takes the raw bits unchecked. Bit 1 is Ctrl and bit 8 is Super, so 9 reads "Ctrl Super", and 15
// is all four modifiers. A value such as 16 stays in the chord for isValid() to refuse.
KeyChord chord(std::uint8_t modifiers, std::optional<KeyInput> key = std::nullopt) {
    return {ShortcutModifiers{modifiers}, std::move(key)};
}
} // namespace

// A valid input has a code below 128 that is not a modifier key such as Caps Lock or fn, and a
// label of 1 to 24 characters.
TEST(KeyInput, ValidityAtItsEdges) {
    struct Case {
        std::uint16_t code;
        QString label;
        bool valid;
    };
    // Length counts characters as a reader sees them, not QChar units. One flag takes four UTF-16
    // units, so 24 flags are 96 units and still valid, while 25 are too many.
    const Case cases[] = {
        {KeyCode::a, QStringLiteral("A"), true},
        {KeyCode::escape, QStringLiteral("Esc"), true},
        {KeyCode::leftArrow, QStringLiteral("←"), true},
        {KeyCode::space, QStringLiteral("Space"), true},
        {127, QStringLiteral("x"), true},
        {128, QStringLiteral("x"), false},
        {KeyCode::rightCommand, QStringLiteral("x"), false},
        {KeyCode::capsLock, QStringLiteral("Caps Lock"), false},
        {KeyCode::function, QStringLiteral("fn"), false},
        {KeyCode::f17, QStringLiteral("F17"), true},
        {KeyCode::q, QString(), false},
        {KeyCode::q, QString(24, u'Q'), true},
        {KeyCode::q, QString(25, u'Q'), false},
        {KeyCode::q, QString(24, u'⌫'), true},
        {KeyCode::q, QStringLiteral("🇨🇳").repeated(24), true},
        {KeyCode::q, QStringLiteral("🇨🇳").repeated(25), false},
    };
    for (const Case& c : cases) {
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((KeyInput{c.code, c.label}.isValid()), c.valid) << c.code << " " << c.label.toStdString();
    }
    EXPECT_TRUE((KeyInput{KeyCode::upArrow, QStringLiteral("↑")}.isArrow()));
    // 127 lies directly above the code of the up arrow, 126, and so tests the upper end of the
    // arrow range.
    EXPECT_FALSE((KeyInput{127, QStringLiteral("x")}.isArrow()));
}

// A chord needs at least one of the four modifiers and no other bit: 17 is 16 + 1, and the valid
// Ctrl bit does not rescue it. A key is optional, but if present it must be valid itself and be
// neither Escape nor an arrow, although both are valid as a KeyInput.
TEST(KeyChord, ValidityAtItsEdges) {
    struct Case {
        KeyChord chord;
        bool valid;
    };
    const Case cases[] = {
        {chord(0), false},
        {chord(1), true},
        {chord(15), true},
        {chord(16), false},
        {chord(17, KeyInput{KeyCode::q, QStringLiteral("Q")}), false},
        {chord(8, KeyInput{KeyCode::q, QStringLiteral("Q")}), true},
        {chord(0, KeyInput{KeyCode::q, QStringLiteral("Q")}), false},
        {chord(1, KeyInput{KeyCode::escape, QStringLiteral("Esc")}), false},
        {chord(1, KeyInput{KeyCode::leftArrow, QStringLiteral("←")}), false},
        {chord(1, KeyInput{KeyCode::upArrow, QStringLiteral("↑")}), false},
        {chord(1, KeyInput{KeyCode::f1, QStringLiteral("F1")}), true},
        {chord(1, KeyInput{KeyCode::capsLock, QStringLiteral("Caps Lock")}), false},
        {chord(1, KeyInput{KeyCode::q, QString()}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.chord.isValid(), c.valid) << c.chord.symbols().toStdString();
    }
}

// Equality includes the label, so the same key recorded as "Space" and as "空格" gives unequal
// chords. To find out whether two chords react to the same keys, hasSameKeys() is the one to use;
// it compares modifiers and key code, and a chord with a key never matches one without.
TEST(KeyChord, EqualityUsesLabelsWhileSameKeysIgnoresThem) {
    const KeyChord space = chord(1, KeyInput{KeyCode::space, QStringLiteral("Space")});
    const KeyChord spaceChinese = chord(1, KeyInput{KeyCode::space, QStringLiteral("空格")});
    EXPECT_NE(space, spaceChinese);
    EXPECT_TRUE(space.hasSameKeys(spaceChinese));
    EXPECT_FALSE(space.hasSameKeys(chord(3, KeyInput{KeyCode::space, QStringLiteral("Space")})));
    EXPECT_FALSE(space.hasSameKeys(chord(1, KeyInput{KeyCode::grave, QStringLiteral("Space")})));
    EXPECT_FALSE(space.hasSameKeys(chord(1)));
    EXPECT_TRUE(chord(3).hasSameKeys(chord(3)));
    EXPECT_EQ(chord(3), chord(3));
}

TEST(KeyChord, DisplayTexts) {
    EXPECT_EQ(ShortcutModifiers{6}.symbols(), QStringLiteral("Alt Shift"));
    EXPECT_EQ(ShortcutModifiers{15}.symbols(), QStringLiteral("Ctrl Alt Shift Super"));
    EXPECT_EQ(ShortcutModifiers{0}.symbols(), QString());
    // The unknown bit 16 is left out of the text, so an invalid chord can read like a valid one.
    EXPECT_EQ(ShortcutModifiers{0x1F}.symbols(), QStringLiteral("Ctrl Alt Shift Super"));
    EXPECT_EQ(chord(8, KeyInput{KeyCode::q, QStringLiteral("Q")}).symbols(), QStringLiteral("Super Q"));
    // The separator before the key is written even without modifiers, hence the leading space.
    EXPECT_EQ(chord(0, KeyInput{KeyCode::q, QStringLiteral("Q")}).symbols(), QStringLiteral(" Q"));
    EXPECT_EQ(chord(9).symbols(), QStringLiteral("Ctrl Super"));
}

// Pressed and fully released are not opposites. Pressed needs exactly the chord's modifiers, while
// fully released needs none of them held, whatever else is down. With bits 3 held, a chord of 1 is
// neither; with bits 2 it is released.
TEST(KeyChord, PressAndReleaseState) {
    const KeyChord control = chord(1);
    EXPECT_TRUE(control.isPressed(ShortcutModifiers{1}, false));
    EXPECT_FALSE(control.isPressed(ShortcutModifiers{3}, false));
    EXPECT_FALSE(control.isFullyReleased(ShortcutModifiers{3}, false));
    EXPECT_TRUE(control.isFullyReleased(ShortcutModifiers{2}, false));
    EXPECT_TRUE(control.isFullyReleased(ShortcutModifiers{0}, true)) << "a keyless chord ignores keys";

    const KeyChord withKey = chord(9, KeyInput{KeyCode::q, QStringLiteral("Q")});
    EXPECT_FALSE(withKey.isPressed(ShortcutModifiers{9}, false));
    EXPECT_TRUE(withKey.isPressed(ShortcutModifiers{9}, true));
    // All modifiers are up, but the chord's key is still down, so it is not yet fully released.
    EXPECT_FALSE(withKey.isFullyReleased(ShortcutModifiers{0}, true));
    EXPECT_FALSE(withKey.isFullyReleased(ShortcutModifiers{1}, false));
    // 4 shares no bit with 9, so the foreign modifier does not hold back the release.
    EXPECT_TRUE(withKey.isFullyReleased(ShortcutModifiers{4}, false));
}

TEST(Shortcut, PresetsAndRawValues) {
    EXPECT_EQ(Shortcut::fromRawValue(u"controlShift"), Shortcut(Shortcut::controlShift));
    // Raw values are matched with their case, and an unknown one gives nullopt instead of a
    // default.
    EXPECT_EQ(Shortcut::fromRawValue(u"ControlShift"), std::nullopt);
    for (const Shortcut preset : Shortcut::allCases()) {
        EXPECT_EQ(Shortcut::fromRawValue(preset.rawValue()), preset);
        EXPECT_TRUE(preset.chord().isValid()) << preset.rawValue().toStdString();
        // A preset's own symbols must agree with those of the chord it stands for.
        EXPECT_EQ(preset.chord().symbols(), preset.symbols()) << preset.rawValue().toStdString();
    }
    EXPECT_EQ(CancellationMode::fromRawValue(u"oppositeDirection"),
              CancellationMode(CancellationMode::oppositeDirection));
    EXPECT_EQ(CancellationMode::fromRawValue(u"Key"), std::nullopt);
}

TEST(KeyChord, JsonForms) {
    auto parse = [](const char* text) { return test::fromJsonText<KeyChord>(text); };
    // A null key and a missing key read the same, and writing leaves the field out, so the null
    // does not come back.
    const KeyChord withNull = parse(R"({"modifiers": 3, "key": null})");
    EXPECT_EQ(withNull, parse(R"({"modifiers": 3})"));
    EXPECT_EQ(Json::encode(withNull), R"({"modifiers":3})");

    const KeyChord full = parse(R"({"modifiers": 9, "key": {"code": 12, "label": "Q"}})");
    EXPECT_EQ(full, chord(9, KeyInput{KeyCode::q, QStringLiteral("Q")}));
    EXPECT_EQ(test::roundTrip(full), full);
    // 200 fits in 8 bits and is accepted here, although it has bits outside the four modifiers.
    // Callers that need a usable chord must ask isValid() afterwards.
    EXPECT_EQ(parse(R"({"modifiers": 200})").modifiers.rawValue, 200) << "reading does not validate";

    // Refused are numbers that do not fit the field, such as 256 for 8 bits and 65536 for 16, as
    // well as fractions, wrong types and missing required fields. Strings are not converted, so
    // "12" is no code.
    const char* refused[] = {
        R"({"modifiers": 256})",
        R"({"modifiers": -1})",
        R"({"modifiers": 1.5})",
        R"({"key": {"code": 12, "label": "Q"}})",
        R"({"modifiers": 1, "key": {"code": 65536, "label": "Q"}})",
        R"({"modifiers": 1, "key": {"code": 12}})",
        R"({"modifiers": 1, "key": {"label": "Q"}})",
        R"({"modifiers": 1, "key": {"code": "12", "label": "Q"}})",
        R"({"modifiers": 1, "key": {"code": 12, "label": 5}})",
        R"({"modifiers": "1"})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(parse(text), DecodingError) << text;
    }
    // The largest 16-bit code is read as it stands, even though a valid key input must stay below
    // 128.
    EXPECT_EQ(parse(R"({"modifiers": 1, "key": {"code": 65535, "label": "Q"}})").key->code, 65535);
}
