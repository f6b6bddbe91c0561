#include "QtPrinters.h"
#include "keys/KeyChord.h"
#include "keys/KeyCode.h"
#include "keys/KeyLabels.h"

#include <gtest/gtest.h>

using namespace corvelle;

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
    EXPECT_FALSE(KeyLabels::input(50, QStringLiteral("\u001b"), std::nullopt).isValid());
}

TEST(KeyLabels, ChordsForDisplay) {
    const ShortcutModifiers all = ShortcutModifiers::all();
    const KeyChord hyperSpace{all, KeyInput{KeyCode::space, QStringLiteral("Space")}};
    EXPECT_EQ(hyperSpace.displayKeyNames(), QStringLiteral("Control + Option + Command + Shift + 空格"));
    const KeyChord commandShift{ShortcutModifiers::shift() | ShortcutModifiers::command(), std::nullopt};
    EXPECT_EQ(commandShift.displayKeyNames(), QStringLiteral("Command + Shift"));
    EXPECT_EQ(commandShift.displayKeycaps(),
              (QStringList{ShortcutModifiers::shift().symbols(), ShortcutModifiers::command().symbols()}));

    // The stored label is relabelled: a lower-case recording reads upper-case, a named key gets its name.
    const KeyChord controlQ{ShortcutModifiers::control(), KeyInput{KeyCode::q, QStringLiteral("q")}};
    EXPECT_EQ(controlQ.displayKeyNames(), QStringLiteral("Control + Q"));
    EXPECT_EQ(controlQ.displayKeycaps(),
              (QStringList{ShortcutModifiers::control().symbols(), QStringLiteral("Q")}));
    const KeyChord optionReturn{ShortcutModifiers::option(),
                                KeyInput{KeyCode::returnKey, QStringLiteral("Return")}};
    EXPECT_EQ(optionReturn.displayKeycaps().last(), QStringLiteral("↩"));
    const KeyChord keyOnly{ShortcutModifiers::none(), controlQ.key};
    EXPECT_EQ(keyOnly.displayKeycaps(), QStringList{QStringLiteral("Q")});

    // Another layout's labeler names the key; Space is always named in words.
    const KeyLabeler cyrillic = [](const KeyInput& key) {
        return key.code == KeyCode::q ? QStringLiteral("Й") : key.label;
    };
    EXPECT_EQ(controlQ.displayKeyNames(cyrillic), QStringLiteral("Control + Й"));
    EXPECT_EQ(controlQ.displayKeycaps(cyrillic).last(), QStringLiteral("Й"));
    EXPECT_EQ(hyperSpace.displayKeyNames([](const KeyInput&) { return QStringLiteral("X"); }),
              hyperSpace.displayKeyNames());
    EXPECT_EQ(hyperSpace.displayKeycaps([](const KeyInput&) { return QStringLiteral("X"); }).size(), 5);
}
