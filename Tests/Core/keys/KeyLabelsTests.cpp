/*
 * Checks how keys, chords, presets and hyper key sources are turned into text for display. A key's
 * label comes from a fixed name, from typed characters or from its code, and chords join such
 * labels with the modifier names. Words and keycaps follow different modifier orders, so the tests
 * spell out both. The last test also checks that the stored labels stay as they are while the
 * displayed ones change.
 */
#include "QtPrinters.h"
#include "foundation/Json.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "keys/KeyChord.h"
#include "keys/KeyCode.h"
#include "keys/KeyLabels.h"
#include "keys/Shortcut.h"

#include <gtest/gtest.h>

using namespace corvelle;

// A fixed name wins over characters, so F12 keeps its name although "x" is passed. Next comes the
// text without modifiers, then the one ignoring them, and last the code, as in 键 93.
TEST(KeyLabels, NamesKeysByTableCharactersOrCode) {
    struct Case {
        std::uint16_t code;
        std::optional<QString> withoutModifiers;
        std::optional<QString> ignoringModifiers;
        QString label;
    };
    const Case cases[] = {
        {KeyCode::space, std::nullopt, std::nullopt, QStringLiteral("Space")},
        {KeyCode::returnKey, QStringLiteral("\r"), QStringLiteral("\r"), QStringLiteral("↩")},
        {KeyCode::f12, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("F12")},
        {KeyCode::f20, std::nullopt, std::nullopt, QStringLiteral("F20")},
        {KeyCode::a, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")},
        {KeyCode::a, std::nullopt, QStringLiteral("q"), QStringLiteral("Q")},
        {KeyCode::q, QStringLiteral("\u0001q\u007f\u200e"), std::nullopt, QStringLiteral("Q")},
        {KeyCode::leftBracket, QStringLiteral("ü"), QStringLiteral("u"), QStringLiteral("Ü")},
        {KeyCode::backslash, QStringLiteral("\\"), std::nullopt, QStringLiteral("\\")},
        {KeyCode::grave, QStringLiteral("\u001b"), QStringLiteral("a"), QString()},
        {50, QString(), QStringLiteral("a"), QString()},
        {93, std::nullopt, std::nullopt, QStringLiteral("键 93")},
        {65535, std::nullopt, std::nullopt, QStringLiteral("键 65535")},
    };
    for (const Case& c : cases) {
        const KeyInput key = KeyLabels::input(c.code, c.withoutModifiers, c.ignoringModifiers);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.label, c.label) << c.code;
    }
    // The code alone would be acceptable; the empty label is what makes this input invalid.
    EXPECT_FALSE(KeyLabels::input(50, QStringLiteral("\u001b"), std::nullopt).isValid());
}

TEST(KeyLabels, ChordsForDisplay) {
    const ShortcutModifiers all = ShortcutModifiers::all();
    const KeyChord hyperSpace{all, KeyInput{KeyCode::space, QStringLiteral("Space")}};
    EXPECT_EQ(hyperSpace.displayKeyNames(), QStringLiteral("Ctrl + Alt + Super + Shift + 空格"));
    // Words put Super before Shift while keycaps put Shift first, whatever order the modifiers
    // were combined in.
    const KeyChord commandShift{ShortcutModifiers::shift() | ShortcutModifiers::command(), std::nullopt};
    EXPECT_EQ(commandShift.displayKeyNames(), QStringLiteral("Super + Shift"));
    EXPECT_EQ(commandShift.displayKeycaps(),
              (QStringList{ShortcutModifiers::shift().symbols(), ShortcutModifiers::command().symbols()}));

    // The stored label is relabelled: a lower-case recording reads upper-case, a named key gets its name.
    const KeyChord controlQ{ShortcutModifiers::control(), KeyInput{KeyCode::q, QStringLiteral("q")}};
    EXPECT_EQ(controlQ.displayKeyNames(), QStringLiteral("Ctrl + Q"));
    EXPECT_EQ(controlQ.displayKeycaps(),
              (QStringList{ShortcutModifiers::control().symbols(), QStringLiteral("Q")}));
    // The stored "Return" is replaced by the key's fixed symbol.
    const KeyChord optionReturn{ShortcutModifiers::option(),
                                KeyInput{KeyCode::returnKey, QStringLiteral("Return")}};
    EXPECT_EQ(optionReturn.displayKeycaps().last(), QStringLiteral("↩"));
    // Without modifiers the row holds just the key, with no empty keycap before it.
    const KeyChord keyOnly{ShortcutModifiers::none(), controlQ.key};
    EXPECT_EQ(keyOnly.displayKeycaps(), QStringList{QStringLiteral("Q")});

    // Another layout's labeler names the key; Space is always named in words.
    const KeyLabeler cyrillic = [](const KeyInput& key) {
        return key.code == KeyCode::q ? QStringLiteral("Й") : key.label;
    };
    EXPECT_EQ(controlQ.displayKeyNames(cyrillic), QStringLiteral("Ctrl + Й"));
    EXPECT_EQ(controlQ.displayKeycaps(cyrillic).last(), QStringLiteral("Й"));
    // The labeler's "X" must not replace the word for Space, so the text equals the one made
    // without a labeler.
    EXPECT_EQ(hyperSpace.displayKeyNames([](const KeyInput&) { return QStringLiteral("X"); }),
              hyperSpace.displayKeyNames());
    // Four modifiers and the key make five keycaps; a labeler does not change how many there are.
    EXPECT_EQ(hyperSpace.displayKeycaps([](const KeyInput&) { return QStringLiteral("X"); }).size(), 5);
}

// Symbols are joined by spaces in the order Ctrl, Alt, Shift, Super, and words by plus signs with
// Super before Shift. Preset titles need not follow the word order: the commandShift title reads
// "Shift + Super", while a chord of the same modifiers reads "Super + Shift".
TEST(KeyLabels, ModifiersReadAsThisDesktopNamesThem) {
    const ShortcutModifiers all = ShortcutModifiers::all();
    const KeyChord hyperSpace{all, KeyInput{KeyCode::space, QStringLiteral("Space")}};
    HyperKeyConfiguration rightOptionWithSpace;
    rightOptionWithSpace.source = HyperKeySource::rightOption();
    rightOptionWithSpace.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    // Turns the plain enum value into a Shortcut, whose title() and symbols() the cases need.
    const auto preset = [](Shortcut::Value value) { return Shortcut(value); };
    struct Case {
        const char* what;
        QString shown;
        QString expected;
    };
    // Space is 空格 in words and titles but "Space" in symbols and keycaps. A source's label is
    // translated only when it is the built-in one: the right Command key with the recorded label
    // "R⌘" keeps that text, so the key code alone does not decide.
    const Case cases[] = {
        {"symbols of all four", all.symbols(), QStringLiteral("Ctrl Alt Shift Super")},
        {"symbols of a chord", hyperSpace.symbols(), QStringLiteral("Ctrl Alt Shift Super Space")},
        {"words of all four", hyperSpace.displayKeyNames(),
         QStringLiteral("Ctrl + Alt + Super + Shift + 空格")},
        {"a keycap row", hyperSpace.displayKeycaps().join(u'|'),
         QStringLiteral("Ctrl|Alt|Shift|Super|Space")},
        {"the Space preset's title", preset(Shortcut::controlOptionCommandSpace).title(),
         QStringLiteral("Ctrl + Alt + Super + 空格")},
        {"the Space preset's symbols", preset(Shortcut::controlOptionCommandSpace).symbols(),
         QStringLiteral("Ctrl Alt Super Space")},
        {"the Alt Super preset",
         preset(Shortcut::optionCommand).title() + u'/' + preset(Shortcut::optionCommand).symbols(),
         QStringLiteral("Alt + Super/Alt Super")},
        {"the Ctrl Alt preset",
         preset(Shortcut::controlOption).title() + u'/' + preset(Shortcut::controlOption).symbols(),
         QStringLiteral("Ctrl + Alt/Ctrl Alt")},
        {"the Ctrl Shift preset",
         preset(Shortcut::controlShift).title() + u'/' + preset(Shortcut::controlShift).symbols(),
         QStringLiteral("Ctrl + Shift/Ctrl Shift")},
        {"the Shift Super preset",
         preset(Shortcut::commandShift).title() + u'/' + preset(Shortcut::commandShift).symbols(),
         QStringLiteral("Shift + Super/Shift Super")},
        {"right Command as the hyper key", HyperKeySource::rightCommand().displayLabel(),
         QStringLiteral("右 Super")},
        {"right Option as the hyper key", HyperKeySource::rightOption().displayLabel(),
         QStringLiteral("右 Alt")},
        {"right Control as the hyper key", HyperKeySource::rightControl().displayLabel(),
         QStringLiteral("右 Ctrl")},
        {"Caps Lock as the hyper key", HyperKeySource::capsLock().displayLabel(),
         QStringLiteral("Caps Lock")},
        {"a recorded key keeps its label",
         HyperKeySource{KeyCode::rightCommand, QStringLiteral("R⌘")}.displayLabel(), QStringLiteral("R⌘")},
        {"the hyper key's trigger", rightOptionWithSpace.triggerLabel(), QStringLiteral("右 Alt + 空格")},
    };
    for (const Case& c : cases) {
        // The texts differ in kind from row to row, so the description is what identifies a
        // failing one.
        EXPECT_EQ(c.shown, c.expected) << c.what;
    }
    // What the settings hold is the older names: only the display changes.
    EXPECT_EQ(HyperKeySource::rightCommand().label, QStringLiteral("右 Command"));
    // Compares the exact JSON, so a display name such as "右 Alt" that found its way into the
    // stored label would fail here.
    EXPECT_EQ(Json::encode(HyperKeySource::rightOption()), R"({"code":61,"label":"右 Option"})");
}
