#include "Linux/XkbKeyCharacters.h"
#include "QtPrinters.h"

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
        {*us, "us Z", 6, QStringLiteral("z")},           {*us, "us Y", 16, QStringLiteral("y")},
        {*german, "de Z", 6, QStringLiteral("y")},       {*german, "de Y", 16, QStringLiteral("z")},
        {*german, "de ;", 41, QStringLiteral("ö")},      {*us, "us 1, unshifted", 18, QStringLiteral("1")},
        {*german, "de =, a dead key", 24, std::nullopt}, {*us, "F13", 105, std::nullopt},
        {*us, "left arrow", 123, std::nullopt},          {*us, "Fn, no keycode", 63, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.characters(c.keyCode), c.characters) << c.name;
    }
}

TEST(XkbKeyCharacters, UnknownLayoutsAndNoDisplayGiveNone) {
    EXPECT_FALSE(XkbKeyCharacters::fromNames(QStringLiteral("no-such-layout")).has_value());
    EXPECT_FALSE(XkbKeyCharacters::currentLayout().has_value());
}
