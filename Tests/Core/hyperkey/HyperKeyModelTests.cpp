/*
 * Tests the hyper key's settings and the flag arithmetic that goes with them. Reading a
 * HyperKeyConfiguration from JSON checks types and fills in defaults but does not judge the
 * source; isValid() and validated() do that as a separate step. The member doubleTapCapsLock is
 * still read from older documents but is no longer written. HyperKeyModifierPolicy then works on
 * bare flag values: it takes the source key's own modifier out of mouse events and adds the
 * virtual modifiers to keyboard events.
 */
#include "JsonText.h"
#include "QtPrinters.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "hyperkey/HyperKeyModifierPolicy.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {
// Throws DecodingError for members of the wrong type, which the tests below rely on.
HyperKeyConfiguration decode(const char* text) {
    return test::fromJsonText<HyperKeyConfiguration>(text);
}
} // namespace

TEST(HyperKeySource, ValidityAtItsEdges) {
    struct Case {
        std::uint16_t code;
        QString label;
        bool valid;
    };
    // The code may be at most 127, and the label must have 1 to 24 characters as a reader sees
    // them. A flag is one such character but four UTF-16 units, so 24 flags pass with 96 units
    // while 25 plain letters fail. The label need not match the key: right Command passes as "R".
    // Keys such as space, the arrows and right Shift are refused whatever their label.
    const Case cases[] = {
        {KeyCode::capsLock, QStringLiteral("Caps Lock"), true},
        {KeyCode::rightCommand, QStringLiteral("R"), true},
        {127, QStringLiteral("x"), true},
        {128, QStringLiteral("x"), false},
        {KeyCode::space, QStringLiteral("Space"), false},
        {KeyCode::leftArrow, QStringLiteral("x"), false},
        {KeyCode::rightArrow, QStringLiteral("x"), false},
        {KeyCode::downArrow, QStringLiteral("x"), false},
        {KeyCode::upArrow, QStringLiteral("x"), false},
        {KeyCode::command, QStringLiteral("x"), false},
        {KeyCode::rightShift, QStringLiteral("x"), false},
        {KeyCode::keypadEnter, QStringLiteral("x"), false},
        {KeyCode::forwardDelete, QStringLiteral("x"), false},
        {KeyCode::f4, QStringLiteral("x"), true},
        {KeyCode::f18, QString(), false},
        {KeyCode::f18, QString(24, u'K'), true},
        {KeyCode::f18, QString(25, u'K'), false},
        {KeyCode::f18, QStringLiteral("🇨🇳").repeated(24), true},
        {KeyCode::f18, QStringLiteral("🇨🇳").repeated(25), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((HyperKeySource{c.code, c.label}.isValid()), c.valid)
            << c.code << " " << c.label.toStdString();
    }
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        EXPECT_TRUE(preset.isValid()) << preset.code;
    }
    // The label "x" shows that the modifier follows from the code alone. Caps Lock stands for none
    // of these modifiers.
    EXPECT_EQ((HyperKeySource{KeyCode::rightCommand, QStringLiteral("x")}.originalModifier()),
              ShortcutModifiers::command());
    EXPECT_EQ((HyperKeySource{KeyCode::rightOption, QStringLiteral("x")}.originalModifier()),
              ShortcutModifiers::option());
    EXPECT_EQ((HyperKeySource{KeyCode::rightControl, QStringLiteral("x")}.originalModifier()),
              ShortcutModifiers::control());
    EXPECT_EQ(HyperKeySource::capsLock().originalModifier(), ShortcutModifiers::none());
}

TEST(HyperKeyConfiguration, ReadsOlderAndPartialDocuments) {
    const HyperKeyConfiguration defaults;
    // An empty object must give the same value as the default constructor, so a default changed in
    // one place only fails here.
    EXPECT_EQ(decode("{}"), defaults);
    EXPECT_TRUE(defaults.enabled && defaults.includesShift && defaults.doubleTapOriginalKey);
    EXPECT_EQ(defaults.source, HyperKeySource::capsLock());
    EXPECT_EQ(defaults.wheelTrigger, HyperWheelTrigger::key);

    // The older member counts only while the newer one is absent: the next line has both, and the
    // newer one wins.
    EXPECT_FALSE(decode(R"({"doubleTapCapsLock": false})").doubleTapOriginalKey);
    EXPECT_TRUE(decode(R"({"doubleTapOriginalKey": true, "doubleTapCapsLock": false})").doubleTapOriginalKey);
    EXPECT_FALSE(
        decode(R"({"source": {"code": 54, "label": "R"}, "doubleTapCapsLock": true})").doubleTapOriginalKey)
        << "the legacy member speaks only for Caps Lock";
    EXPECT_FALSE(
        decode(R"({"source": {"code": 80, "label": "F19"}, "doubleTapCapsLock": "x"})").doubleTapOriginalKey)
        << "and is not even read for other keys";
    // With neither member present the result depends on the source: off for this key, but on for
    // Caps Lock, as the empty document shows.
    EXPECT_FALSE(decode(R"({"source": {"code": 80, "label": "F19"}})").doubleTapOriginalKey);

    EXPECT_EQ(decode(R"({"wheelTrigger": "keyAndSpace"})").wheelTrigger, HyperWheelTrigger::keyAndSpace);
    // Names are compared with their case, and an unknown name falls back to the key trigger
    // instead of failing.
    EXPECT_EQ(decode(R"({"wheelTrigger": "KeyAndSpace"})").wheelTrigger, HyperWheelTrigger::key);
    EXPECT_EQ(decode(R"({"wheelTrigger": "hold"})").wheelTrigger, HyperWheelTrigger::key);
    // null is treated like an absent member.
    EXPECT_EQ(decode(R"({"enabled": null, "source": null, "wheelTrigger": null})"), defaults);

    const HyperKeyConfiguration space =
        decode(R"({"source": {"code": 49, "label": "Space"}, "enabled": false})");
    EXPECT_EQ(space.source, (HyperKeySource{KeyCode::space, QStringLiteral("Space")}))
        << "reading does not validate";
    EXPECT_FALSE(space.enabled);
}

TEST(HyperKeyConfiguration, RefusesMembersOfTheWrongType) {
    // A wrong type throws even where an unknown value would not: wheelTrigger may be any text, but
    // not a number. The text in doubleTapCapsLock is refused here because the source defaults to
    // Caps Lock, so the member is read. A source needs both parts, and its code must be a whole
    // number that fits 16 bits; 65536 is the first that does not.
    const char* refused[] = {
        R"({"enabled": "yes"})",
        R"({"includesShift": 1})",
        R"({"wheelTrigger": 1})",
        R"({"doubleTapOriginalKey": "no"})",
        R"({"doubleTapCapsLock": "no"})",
        R"({"source": {"code": 57}})",
        R"({"source": {"label": "Caps Lock"}})",
        R"({"source": {"code": 65536, "label": "x"}})",
        R"({"source": {"code": 57.5, "label": "x"}})",
        R"({"source": "capsLock"})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(decode(text), DecodingError) << text;
    }
    EXPECT_THROW(decode("true"), DecodingError);
}

TEST(HyperKeyConfiguration, RoundTripWritesEveryMemberButTheLegacyOne) {
    HyperKeyConfiguration configuration;
    configuration.enabled = false;
    configuration.source = HyperKeySource::rightOption();
    configuration.includesShift = false;
    configuration.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    // The other values differ from the defaults, so a member that was not written would show on
    // reading back. For right Option this has to be true, since a missing member gives false for
    // keys other than Caps Lock.
    configuration.doubleTapOriginalKey = true;

    const Json::Document json = Json::Document::parse(Json::encode(configuration));
    EXPECT_EQ(HyperKeyConfiguration::fromJson(json.root()), configuration);
    EXPECT_FALSE(Json::find(json.root(), "doubleTapCapsLock"));
    // The five are enabled, source, includesShift, wheelTrigger and doubleTapOriginalKey.
    EXPECT_EQ(json.root().MemberCount(), 5u);
    EXPECT_EQ(test::roundTrip(HyperKeyConfiguration::disabled()), HyperKeyConfiguration::disabled());
}

TEST(HyperKeyConfiguration, DerivedValues) {
    HyperKeyConfiguration configuration;
    // Space is readable but not valid as a source, so validated() has something to replace. The
    // other fields are set away from their defaults to show that it leaves them alone.
    configuration.source = HyperKeySource{KeyCode::space, QStringLiteral("Space")};
    configuration.enabled = false;
    configuration.includesShift = false;
    configuration.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    configuration.doubleTapOriginalKey = false;

    HyperKeyConfiguration expected = configuration;
    expected.source = HyperKeySource::capsLock();
    EXPECT_EQ(configuration.validated(), expected);
    // Validating a valid configuration changes nothing.
    EXPECT_EQ(expected.validated(), expected);

    // Shift is the bit worth 4: 15 with it, 11 without.
    EXPECT_EQ(configuration.modifiers().rawValue, 11);
    EXPECT_EQ(HyperKeyConfiguration().modifiers().rawValue, 15);
    EXPECT_EQ(expected.triggerLabel(), QStringLiteral("Caps Lock + 空格"));
    EXPECT_EQ(HyperKeyConfiguration().triggerLabel(), QStringLiteral("Caps Lock"));
}

TEST(HyperKeyModifierPolicy, MouseFlagsLoseTheSourceKeysOwnModifier) {
    struct Case {
        std::uint16_t source;
        std::uint64_t hardware;
        bool oppositeDown;
        std::uint64_t expected;
    };
    // Each modifier has a bit shared by both sides and a bit for the right key: right Command sets
    // 0x100000 and 0x10. The right key's bit is always dropped, the shared one only if the
    // opposite key is up. So 0x100010 becomes 0, or 0x100000 while the opposite key is held. Other
    // modifiers and low bits such as 0x1 pass through, and sources without a modifier of their
    // own, such as Caps Lock and F18, change nothing.
    const Case cases[] = {
        {KeyCode::rightCommand, 0x100010, false, 0},
        {KeyCode::rightCommand, 0x100010, true, 0x100000},
        {KeyCode::rightCommand, 0x100010 | EventFlags::shift | 0x1, false, EventFlags::shift | 0x1},
        {KeyCode::rightCommand, EventFlags::rightOption | EventFlags::option, false,
         EventFlags::rightOption | EventFlags::option},
        {KeyCode::rightControl, 0x42000 | 0x1, false, 0x1},
        {KeyCode::rightControl, 0x42000, true, 0x40000},
        {KeyCode::rightOption, 0x80040, false, 0},
        {KeyCode::rightOption, 0x80040 | EventFlags::command, true, 0x80000 | EventFlags::command},
        {KeyCode::capsLock, 0x1F2050, false, 0x1F2050},
        {KeyCode::f18, 0x100010, true, 0x100010},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperKeyModifierPolicy::mouseFlags(
                      c.hardware, HyperKeySource{c.source, QStringLiteral("k")}, c.oppositeDown),
                  c.expected)
            << c.source << " 0x" << std::hex << c.hardware << " " << c.oppositeDown;
    }
}

TEST(HyperKeyModifierPolicy, KeyboardFlagsAddTheVirtualModifiers) {
    struct Case {
        std::uint64_t physical;
        bool includesShift;
        bool recordingCompanion;
        std::uint64_t expected;
    };
    // The virtual modifiers are 0x1C0000, plus 0x20000 when Shift is included, and are joined to
    // the physical flags with OR: 0x100 becomes 0x1E0100. A Shift that is physically held stays
    // even when it is not included, so 0x20002 becomes 0x1E0002. With recordingCompanion set the
    // flags come back unchanged, whatever includesShift says.
    const Case cases[] = {
        {0x100, true, false, 0x1E0100},
        {0x100, false, false, 0x1C0100},
        {EventFlags::shift | 0x2, false, false, 0x1E0002},
        {0x1C0000, true, false, 0x1E0000},
        {0x123, true, true, 0x123},
        {0x123, false, true, 0x123},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperKeyModifierPolicy::keyboardFlags(c.physical, c.includesShift, c.recordingCompanion),
                  c.expected)
            << "0x" << std::hex << c.physical << " " << c.includesShift << " " << c.recordingCompanion;
    }
}
