#include "Linux/XkbKeyCharacters.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(XkbKeyCharacters, NamesWhatEachKeyTypesInTheLayout) {
    const std::optional<XkbKeyCharacters> us = XkbKeyCharacters::fromNames(QStringLiteral("us"));
    const std::optional<XkbKeyCharacters> german = XkbKeyCharacters::fromNames(QStringLiteral("de"));
    ASSERT_TRUE(us && german);
    struct Case {
        const XkbKeyCharacters& layout;
        const char* name;
        std::uint16_t keyCode;
        std::optional<QString> characters;
    };
    const Case cases[] = {
        {*us, "us Z", KeyCode::z, QStringLiteral("z")},
        {*us, "us Y", KeyCode::y, QStringLiteral("y")},
        {*german, "de Z", KeyCode::z, QStringLiteral("y")},
        {*german, "de Y", KeyCode::y, QStringLiteral("z")},
        {*german, "de ;", KeyCode::semicolon, QStringLiteral("ö")},
        {*us, "us 1, unshifted", KeyCode::one, QStringLiteral("1")},
        {*german, "de =, a dead key", KeyCode::equal, std::nullopt},
        {*us, "F13", KeyCode::f13, std::nullopt},
        {*us, "left arrow", KeyCode::leftArrow, std::nullopt},
        {*us, "Fn, no keycode", KeyCode::function, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.characters(c.keyCode), c.characters) << c.name;
    }
}

TEST(XkbKeyCharacters, UnknownLayoutsAndNoDisplayGiveNone) {
    EXPECT_FALSE(XkbKeyCharacters::fromNames(QStringLiteral("no-such-layout")).has_value());
    EXPECT_FALSE(XkbKeyCharacters::currentLayout().has_value());
}
