/*
 * Settings text is decoded into a Configuration, repaired by validated() and encoded back to JSON,
 * and each stage is checked for what it accepts, changes or rejects. Decoding fills in missing and
 * null members, migrates old application entries and throws DecodingError on values of the wrong
 * shape, but it leaves numbers and list lengths as they were written. Bounds, padding, key
 * conflicts and duplicate ids are settled by validated(), which encode also applies before
 * writing. The activation chord and its label are computed from the current members without
 * needing validation first.
 */
#include "QtPrinters.h"
#include "foundation/Json.h"
#include "keys/KeyCode.h"
#include "settings/Configuration.h"
#include "settings/SettingsDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace corvelle;

namespace {

// Without a key argument the chord consists of modifiers only, which some presets allow but an
// application shortcut does not.
KeyChord chord(std::uint8_t modifiers, std::optional<KeyInput> key = std::nullopt) {
    return {ShortcutModifiers{modifiers}, std::move(key)};
}

KeyInput key(std::uint16_t code, const char* label) {
    return {code, QString::fromUtf8(label)};
}

LaunchItem app(const char* name) {
    return {QString::fromUtf8(name), QStringLiteral("/usr/share/applications/") + name + ".desktop",
            LaunchItem::Kind::application};
}

// Decodes without validating, so tests can see out-of-range values exactly as they were read.
Configuration read(const char* text) {
    return SettingsDocument::decode(QByteArray(text));
}

const KeyInput period = KeyInput::period();
const KeyInput deleteKey = key(KeyCode::deleteKey, "⌫");
const KeyInput tab = key(KeyCode::tab, "⇥");
const KeyInput space = key(KeyCode::space, "Space");
// The migration documents below write this key as code 40 with the label K, so the constant and
// that text have to agree.
const KeyInput letterK = key(KeyCode::k, "K");

} // namespace

TEST(ConfigurationReading, EmptyDocumentTakesTheReadingDefaults) {
    const Configuration config = read("{}");
    // A document that names no version counts as version 1, and this decides what validated() does
    // with hideFrontmost.
    EXPECT_EQ(config.schemaVersion, 1);
    EXPECT_EQ(config.shortcut, Shortcut::optionCommand);
    EXPECT_FALSE(config.hyperKey.enabled);
    EXPECT_EQ(config.hyperKey.source, HyperKeySource::capsLock());
    EXPECT_TRUE(config.hasCompletedOnboarding);
    EXPECT_EQ(config.cancelKey, period);
    EXPECT_EQ(config.slots.size(), 8u);

    // A default-constructed Configuration has schema 3, the hyper key on and a preset that
    // includes Space. Reading an empty document gives other values, so the expected object has to
    // be adjusted before the whole comparison.
    Configuration expected;
    expected.schemaVersion = 1;
    expected.shortcut = Shortcut::optionCommand;
    expected.hyperKey.enabled = false;
    expected.hasCompletedOnboarding = true;
    EXPECT_EQ(config, expected) << "every other member takes the fresh default";

    const Configuration valid = config.validated();
    EXPECT_EQ(valid.schemaVersion, 3);
    EXPECT_TRUE(valid.hideFrontmost);
}

// A stored false is overridden in version 1 only. Validation also raises the version to 3, so a
// false chosen after that survives later validations.
TEST(ConfigurationReading, HideFrontmostIsForcedOnlyForSchemaOne) {
    EXPECT_TRUE(read(R"({"schemaVersion": 1, "hideFrontmost": false})").validated().hideFrontmost);
    EXPECT_FALSE(read(R"({"schemaVersion": 2, "hideFrontmost": false})").validated().hideFrontmost);
    EXPECT_FALSE(read(R"({"schemaVersion": 3, "hideFrontmost": false})").validated().hideFrontmost);
}

// Unknown names for appearance, wheelStyle and wheelTrigger fall back instead of failing, and
// matching is case-sensitive: "Dark" reads as system, "dark" as dark. Unknown names for shortcut,
// cancellationMode and an item's kind are errors, as the next test shows.
TEST(ConfigurationReading, LenientValuesThatRead) {
    struct Case {
        const char* document;
        std::function<bool(const Configuration&)> holds;
    };
    // Values of the right type are kept even when they are out of bounds. A delay of 7 and a dead
    // zone of -3 come through unchanged, and modifiers 200 still fits in a byte. Unknown members
    // are ignored.
    const Case cases[] = {
        {R"({"hyperKey": {}})", [](const Configuration& c) { return c.hyperKey == HyperKeyConfiguration(); }},
        {R"({"hyperKey": null})", [](const Configuration& c) { return !c.hyperKey.enabled; }},
        {R"({"hyperKey": {"wheelTrigger": "KeyAndSpace"}})",
         [](const Configuration& c) { return c.hyperKey.wheelTrigger == HyperWheelTrigger::key; }},
        {R"({"appearance": "Dark"})",
         [](const Configuration& c) { return c.appearance == AppearanceMode::system; }},
        {R"({"appearance": "dark"})",
         [](const Configuration& c) { return c.appearance == AppearanceMode::dark; }},
        {R"({"appearance": "light"})",
         [](const Configuration& c) { return c.appearance == AppearanceMode::light; }},
        {R"({"wheelStyle": "nebula"})",
         [](const Configuration& c) { return c.wheelStyle == WheelStyle::compass; }},
        {R"({"wheelStyle": "petal"})",
         [](const Configuration& c) { return c.wheelStyle == WheelStyle::petal; }},
        {R"({"slots": null})", [](const Configuration& c) { return c.slots.size() == 8 && !c.slots[0]; }},
        {R"({"slots": [null, {"name": "Docs", "target": "~/Docs", "kind": "folder"}]})",
         [](const Configuration& c) {
             // The list keeps its written length of two here; padding to eight is left to
             // validated().
             return c.slots.size() == 2 && !c.slots[0] && c.slots[1]->kind == LaunchItem::Kind::folder;
         }},
        {R"({"shortcut": null, "cancellationMode": null, "activationDelay": null, "enabled": null})",
         [](const Configuration& c) {
             // An explicit null reads like a missing member, so the delay becomes 0.18 and enabled
             // stays true.
             return c.shortcut == Shortcut::optionCommand && c.cancellationMode == CancellationMode::key &&
                    c.activationDelay == 0.18 && c.enabled;
         }},
        {R"({"shortcut": "commandShift", "cancellationMode": "oppositeDirection"})",
         [](const Configuration& c) {
             return c.shortcut == Shortcut::commandShift &&
                    c.cancellationMode == CancellationMode::oppositeDirection;
         }},
        {R"({"customShortcut": {"modifiers": 200}})",
         [](const Configuration& c) { return c.customShortcut == chord(200); }},
        {R"({"somethingNew": [1, 2], "enabled": false})", [](const Configuration& c) { return !c.enabled; }},
        {R"({"activationDelay": 7, "deadZone": -3})",
         [](const Configuration& c) { return c.activationDelay == 7 && c.deadZone == -3; }},
        {R"({"applicationShortcuts": [{"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b",
            "application": {"name": "Mail", "target": "/apps/mail.desktop", "kind": "application"},
            "shortcut": null, "hyperShortcut": null, "note": "ignored"}]})",
         [](const Configuration& c) {
             // Ids are compared as UUIDs and not as text, so the lower-case spelling in the
             // document equals the upper-case one here.
             return c.applicationShortcuts.size() == 1 &&
                    c.applicationShortcuts[0].id ==
                        QUuid::fromString(u"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B") &&
                    !c.applicationShortcuts[0].shortcut;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds(read(c.document))) << c.document;
    }
}

// There is no conversion between types: "3" is not a version, 0 and 1 are not booleans, and 2.5 is
// not an integer. Modifiers stop at 255, so 256 fails. A slot may be null, but an application
// entry may not, and each entry needs a valid id and an application. One bad entry fails the whole
// document instead of being dropped. Empty text fails too, although "{}" reads.
TEST(ConfigurationReading, DocumentsThatFailToRead) {
    const char* documents[] = {
        "",
        "[]",
        "not json",
        R"({"schemaVersion": "3"})",
        R"({"schemaVersion": 2.5})",
        R"({"slots": {}})",
        R"({"slots": ["compass"]})",
        R"({"slots": [{"name": "Docs", "target": "~/Docs"}]})",
        R"({"slots": [{"name": "Docs", "target": "~/Docs", "kind": "file"}]})",
        R"({"applicationShortcuts": {}})",
        R"({"applicationShortcuts": [null]})",
        R"({"applicationShortcuts": [{"application": {"name": "a", "target": "/a", "kind": "application"}}]})",
        R"({"applicationShortcuts": [{"id": "not-a-uuid",
            "application": {"name": "a", "target": "/a", "kind": "application"}}]})",
        R"({"applicationShortcuts": [{"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"}]})",
        R"({"applicationShortcuts": [{"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "application": null}]})",
        R"({"applicationShortcuts": [{"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B",
            "application": {"name": "a", "target": "/a", "kind": "application"}, "shortcut": "cmd-K"}]})",
        R"({"applicationShortcuts": [{"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B",
            "application": {"name": "a", "target": "/a", "kind": "application"}, "hyperShortcut": 3}]})",
        R"({"shortcut": "controlCommand"})",
        R"({"shortcut": 1})",
        R"({"customShortcut": {"modifiers": 256}})",
        R"({"customShortcut": {"modifiers": 1, "key": {"code": 12}}})",
        R"({"activationShortcutEnabled": "yes"})",
        R"({"hyperKey": []})",
        R"({"hyperKey": {"enabled": "true"}})",
        R"({"hyperKey": {"source": {"code": 57}}})",
        R"({"hasCompletedOnboarding": 1})",
        R"({"cancellationMode": "escape"})",
        R"({"cancelKey": {"code": 47}})",
        R"({"cancelKey": "."})",
        R"({"activationDelay": "0.2"})",
        R"({"deadZone": true})",
        R"({"hideFrontmost": 0})",
        R"({"appearance": 1})",
        R"({"wheelStyle": ["compass"]})",
        R"({"liquidGlassEnabled": "false"})",
        R"({"glassOpacity": {}})",
        R"({"enabled": "true"})",
    };
    for (const char* document : documents) {
        EXPECT_THROW(read(document), DecodingError) << document;
    }
}

// Finite values move to the nearest bound: 0.08 to 0.6 for the delay, 20 to 80 for the dead zone
// and 0.2 to 1 for the glass opacity. Values that are not finite take the default instead, so a
// dead zone of minus infinity becomes 36 and not 20.
TEST(ConfigurationValidation, NumbersAreBoundedAtBothEnds) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        // A pointer to member lets one table and one loop cover three different fields.
        double Configuration::*field;
        double value;
        double expected;
    };
    const Case cases[] = {
        {&Configuration::activationDelay, 0.05, 0.08},
        {&Configuration::activationDelay, 0.08, 0.08},
        {&Configuration::activationDelay, 0.6, 0.6},
        {&Configuration::activationDelay, 0.61, 0.6},
        {&Configuration::activationDelay, 0.3, 0.3},
        {&Configuration::activationDelay, nan, 0.18},
        {&Configuration::activationDelay, infinity, 0.18},
        {&Configuration::deadZone, 19, 20},
        {&Configuration::deadZone, 20, 20},
        {&Configuration::deadZone, 80, 80},
        {&Configuration::deadZone, 80.5, 80},
        {&Configuration::deadZone, -infinity, 36},
        {&Configuration::glassOpacity, 0.1, 0.2},
        {&Configuration::glassOpacity, 0.2, 0.2},
        {&Configuration::glassOpacity, 1, 1},
        {&Configuration::glassOpacity, 1.5, 1},
        {&Configuration::glassOpacity, nan, 0.8},
    };
    for (const Case& c : cases) {
        Configuration config;
        config.*c.field = c.value;
        // Exact comparison of doubles works because the result is a bound, a default or the
        // untouched input, never a computed number.
        EXPECT_EQ(config.validated().*c.field, c.expected) << c.value;
    }
}

// With ten items, those at index 8 and 9 are lost. With three, five empty slots follow. The items
// that stay keep their positions.
TEST(ConfigurationValidation, SlotsAreCutOrPaddedToEight) {
    for (const std::size_t count : {0u, 3u, 8u, 10u}) {
        Configuration config;
        // A fresh configuration already has eight slots, so they are removed first; otherwise the
        // pushed items would land behind them.
        config.slots.clear();
        for (std::size_t i = 0; i < count; ++i) {
            config.slots.push_back(
                LaunchItem{QString::number(i), QStringLiteral("/tmp"), LaunchItem::Kind::folder});
        }
        const Configuration valid = config.validated();
        ASSERT_EQ(valid.slots.size(), 8u) << count;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(valid.slots[i].has_value(), i < count) << count << " slot " << i;
            // Only a filled slot may be dereferenced; the slots added as padding hold no item.
            if (i < count) {
                EXPECT_EQ(valid.slots[i]->name, QString::number(i));
            }
        }
    }
}

// A cancel key that is reserved or unusable is replaced by the first free one of period, Delete
// and Tab. Keys are reserved by the hyper key's source and by Space under the key-and-Space
// trigger, both only while the hyper key is on, and by the key of the activation chord while that
// chord is switched on.
TEST(ConfigurationValidation, CancelKeyRepairsUnderReservedCodes) {
    struct Case {
        const char* what;
        std::function<void(Configuration&)> setUp;
        KeyInput cancelKey;
        KeyInput expected;
    };
    const HyperKeySource periodSource{KeyCode::period, QStringLiteral(".")};
    // Each case starts from the defaults, with the hyper key on and a preset chord that contains
    // Space, and changes only what it needs.
    const Case cases[] = {
        {"hyper key on the period", [&](Configuration& c) { c.hyperKey.source = periodSource; }, period,
         deleteKey},
        {"hyper key on the period and Delete in the activation chord",
         [&](Configuration& c) {
             // The source takes the period and the custom chord takes Delete, so the search goes
             // on to Tab.
             c.hyperKey.source = periodSource;
             c.customShortcut = chord(1, deleteKey);
         },
         period, tab},
        {"the same in the opposite-direction mode",
         [&](Configuration& c) {
             // The cancel key is repaired in this mode as well, although cancelling is set to work
             // by direction.
             c.hyperKey.source = periodSource;
             c.customShortcut = chord(1, deleteKey);
             c.cancellationMode = CancellationMode::oppositeDirection;
         },
         period, tab},
        {"Space under the key-and-Space trigger",
         [](Configuration& c) {
             // This preset has no key of its own, so only the trigger can be what reserves Space.
             c.shortcut = Shortcut::optionCommand;
             c.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace;
         },
         space, period},
        {"Space with the hyper key off and a keyless preset",
         [](Configuration& c) {
             c.shortcut = Shortcut::optionCommand;
             c.hyperKey.enabled = false;
         },
         space, space},
        {"Space taken by the preset chord", [](Configuration& c) { c.hyperKey.enabled = false; }, space,
         period},
        {"Space in a preset chord that is switched off",
         [](Configuration& c) {
             // With the hyper key and the chord both off, nothing claims Space and it stays.
             c.hyperKey.enabled = false;
             c.activationShortcutEnabled = false;
         },
         space, space},
        {"Escape stays", [](Configuration&) {}, key(KeyCode::escape, "Esc"), key(KeyCode::escape, "Esc")},
        {"an arrow is replaced", [](Configuration&) {}, key(KeyCode::upArrow, "Up"), period},
        {"an empty label is replaced", [](Configuration&) {}, key(KeyCode::q, ""), period},
        {"a modifier key is replaced", [](Configuration&) {}, key(KeyCode::shift, "Shift"), period},
        {"the hyper key's own key",
         [](Configuration& c) {
             c.hyperKey.source = HyperKeySource{KeyCode::f19, QStringLiteral("F19")};
         },
         key(KeyCode::f19, "F19"), period},
        {"a disabled hyper key reserves nothing",
         [](Configuration& c) {
             c.hyperKey.enabled = false;
             c.hyperKey.source = HyperKeySource{KeyCode::f19, QStringLiteral("F19")};
         },
         key(KeyCode::f19, "F19"), key(KeyCode::f19, "F19")},
        {"an invalid hyper source is repaired before reserving",
         [](Configuration& c) {
             // Space cannot be a hyper source and turns into Caps Lock. The cancel key is checked
             // against that repaired source; checking earlier would reserve Space and miss Caps
             // Lock.
             c.hyperKey.source = HyperKeySource{KeyCode::space, QStringLiteral("Space")};
         },
         key(KeyCode::capsLock, "x"), period},
    };
    for (const Case& c : cases) {
        Configuration config;
        c.setUp(config);
        config.cancelKey = c.cancelKey;
        EXPECT_EQ(config.validated().cancelKey, c.expected) << c.what;
    }
}

// The chord and the cancel key may share the period while the chord is off. The chord is kept for
// later, and a validation with the switch on would then find the period reserved.
TEST(ConfigurationValidation, SwitchedOffActivationChordReservesNothing) {
    Configuration config;
    config.activationShortcutEnabled = false;
    config.customShortcut = chord(1, period);
    config.cancelKey = period;
    const Configuration valid = config.validated();
    EXPECT_EQ(valid.customShortcut, chord(1, period));
    EXPECT_EQ(valid.cancelKey, period);
}

TEST(ConfigurationValidation, InvalidCustomChordAndHyperSourceAreReplaced) {
    Configuration config;
    // While the hyper key is on, the label names that key, so it has to be off for the label check
    // below to say anything about the chord.
    config.hyperKey.enabled = false;
    config.shortcut = Shortcut::controlOptionCommandSpace;
    config.customShortcut = chord(1, key(KeyCode::escape, "Esc"));
    config.hyperKey.source = HyperKeySource{KeyCode::space, QStringLiteral("Space")};
    config.hyperKey.includesShift = false;
    config.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    config.hyperKey.doubleTapOriginalKey = false;

    const Configuration valid = config.validated();
    // A chord on Escape is removed, not altered, and the label then falls back to the chosen
    // preset.
    EXPECT_FALSE(valid.customShortcut);
    EXPECT_EQ(valid.activationLabel(), Shortcut(Shortcut::controlOptionCommandSpace).symbols());
    // Only the source may differ from the input. The other hyper settings were moved off their
    // defaults, so resetting the whole group would show up here. The repair happens even though
    // the hyper key is off.
    HyperKeyConfiguration expectedHyper = config.hyperKey;
    expectedHyper.source = HyperKeySource::capsLock();
    EXPECT_EQ(valid.hyperKey, expectedHyper);

    config.customShortcut = chord(3, letterK);
    EXPECT_EQ(config.validated().customShortcut, chord(3, letterK)) << "a valid custom chord stays";
}

TEST(ConfigurationValidation, ApplicationShortcutsAreRepairedEntryByEntry) {
    const QUuid shared = QUuid::createUuid();
    const LaunchItem folder{QStringLiteral("Docs"), QStringLiteral("/tmp"), LaunchItem::Kind::folder};
    const LaunchItem emptyTarget{QStringLiteral("Ghost"), QString(), LaunchItem::Kind::application};

    Configuration config;
    // Items that are not applications and items with an empty target are removed, which takes six
    // entries down to four. In the entries that stay, a bad chord is cleared without touching the
    // rest of the entry.
    config.applicationShortcuts = {
        ApplicationShortcut(shared, folder, chord(3, letterK)),
        ApplicationShortcut(shared, app("first"), chord(3, letterK), chord(0, key(KeyCode::one, "1"))),
        ApplicationShortcut(emptyTarget),
        ApplicationShortcut(shared, app("second"), chord(3), chord(16, key(KeyCode::one, "1"))),
        ApplicationShortcut(app("third"), chord(3, key(KeyCode::escape, "Esc")),
                            chord(4, key(KeyCode::leftArrow, "Left"))),
        ApplicationShortcut(app("fourth"), chord(16, letterK), chord(2)),
    };

    const Configuration valid = config.validated();
    // The references and indexes below need exactly these four entries, so a wrong count ends the
    // test.
    ASSERT_EQ(valid.applicationShortcuts.size(), 4u);
    const ApplicationShortcut& first = valid.applicationShortcuts[0];
    EXPECT_EQ(first.application, app("first")) << "the folder and the empty target are gone";
    EXPECT_EQ(first.id, shared) << "the first kept entry keeps its id although a removed one had it before";
    EXPECT_EQ(first.shortcut, chord(3, letterK));
    EXPECT_EQ(first.hyperShortcut, chord(0, key(KeyCode::one, "1")))
        << "a hyper chord without modifiers stays";

    const ApplicationShortcut& second = valid.applicationShortcuts[1];
    EXPECT_EQ(second.application, app("second"));
    // The id is already held by the first kept entry, so the later one receives a new one. Sharing
    // it would make the two indistinguishable to edits that look up by id.
    EXPECT_NE(second.id, shared);
    EXPECT_FALSE(second.id.isNull());
    EXPECT_FALSE(second.shortcut) << "an ordinary chord without a key";
    EXPECT_FALSE(second.hyperShortcut) << "a modifier bit above the four";

    // Third has its chords on Escape and an arrow key, neither of which is allowed. Fourth has an
    // ordinary chord with a bit above the four modifiers and a hyper chord without a key.
    for (const ApplicationShortcut& entry : {valid.applicationShortcuts[2], valid.applicationShortcuts[3]}) {
        EXPECT_FALSE(entry.shortcut) << entry.application.name.toStdString();
        EXPECT_FALSE(entry.hyperShortcut) << entry.application.name.toStdString();
    }
}

// A second validation must find nothing left to repair; otherwise settings would change each time
// they are written and read.
TEST(ConfigurationValidation, IsIdempotent) {
    // Space is taken by the trigger, the period (code 47) by the hyper source and Delete (code 51)
    // by the custom chord, which leaves Tab as the cancel key. The missing "enabled" member leaves
    // the hyper key on, so its reservations count.
    Configuration config = read(R"({"schemaVersion": 1, "hideFrontmost": false, "activationDelay": 9,
        "deadZone": 1, "glassOpacity": 0, "slots": [null, null, null],
        "hyperKey": {"source": {"code": 47, "label": "."}, "wheelTrigger": "keyAndSpace"},
        "customShortcut": {"modifiers": 1, "key": {"code": 51, "label": "Delete"}},
        "cancelKey": {"code": 49, "label": "Space"}})");
    // The shared id makes the first pass create a new one for the second entry. The second pass
    // must keep that id, or the two results would differ.
    const QUuid id = QUuid::createUuid();
    config.applicationShortcuts = {ApplicationShortcut(id, app("a")), ApplicationShortcut(id, app("b"))};

    const Configuration once = config.validated();
    EXPECT_NE(once, config);
    EXPECT_EQ(once.validated(), once);
    EXPECT_EQ(once.cancelKey, tab);
}

// activationShortcut() respects the switch and is empty when it is off, while
// selectedActivationShortcut() still reports the choice. A custom chord takes precedence over the
// preset, which applies again once the custom chord is cleared.
TEST(ConfigurationDerivedValues, ActivationShortcutFollowsTheSwitch) {
    Configuration config;
    config.customShortcut = chord(5, letterK);
    EXPECT_EQ(config.activationShortcut(), chord(5, letterK));
    config.activationShortcutEnabled = false;
    EXPECT_EQ(config.activationShortcut(), std::nullopt);
    EXPECT_EQ(config.selectedActivationShortcut(), chord(5, letterK));
    config.customShortcut.reset();
    config.shortcut = Shortcut::controlShift;
    EXPECT_EQ(config.selectedActivationShortcut(), Shortcut(Shortcut::controlShift).chord());
}

// The hyper key decides the label while it is on: the source's label, with Space added under the
// key-and-Space trigger. When it is off, the label shows the symbols of the custom or preset
// chord, or a fixed text if that chord is switched off too.
TEST(ConfigurationDerivedValues, ActivationLabel) {
    struct Case {
        std::function<void(Configuration&)> setUp;
        QString expected;
    };
    const Case cases[] = {
        {[](Configuration& c) { c.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace; },
         QStringLiteral("Caps Lock + 空格")},
        {[](Configuration& c) {
             c.hyperKey.source = HyperKeySource{KeyCode::f19, QStringLiteral("F19")};
         },
         QStringLiteral("F19")},
        {[](Configuration& c) {
             c.hyperKey.enabled = false;
             c.activationShortcutEnabled = false;
         },
         QStringLiteral("未设置呼出快捷键")},
        {[](Configuration& c) { c.hyperKey.enabled = false; }, QStringLiteral("Ctrl Alt Super Space")},
        {[](Configuration& c) {
             c.hyperKey.enabled = false;
             c.customShortcut = chord(9, letterK);
         },
         chord(9, letterK).symbols()},
    };
    for (const Case& c : cases) {
        Configuration config;
        c.setUp(config);
        EXPECT_EQ(config.activationLabel(), c.expected);
    }
}

// The hyper key stands for modifiers 11 (8+2+1), or 15 when it includes Shift. An old chord that
// contains all of these bits gains a hyper chord with whatever is left: 15 without Shift leaves 4,
// and 15 with Shift leaves 0. Chord 9 lacks the bit 2, and 14 lacks the bit 1, so neither gains
// anything.
TEST(ConfigurationMigration, LegacyEntriesGainAHyperChord) {
    struct Case {
        bool includesShift;
        std::uint8_t modifiers;
        std::optional<KeyChord> expected;
    };
    const Case cases[] = {
        {false, 11, chord(0, letterK)}, {false, 15, chord(4, letterK)}, {false, 9, std::nullopt},
        {false, 3, std::nullopt},       {true, 11, std::nullopt},       {true, 15, chord(0, letterK)},
        {true, 14, std::nullopt},
    };
    for (const Case& c : cases) {
        // The entry has no "hyperShortcut" member at all, and that absence is what marks it for
        // migration.
        const QString document =
            QStringLiteral(R"({"hyperKey": {"includesShift": %1}, "applicationShortcuts": [{
                "id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b",
                "application": {"name": "Mail", "target": "/apps/mail.desktop", "kind": "application"},
                "shortcut": {"modifiers": %2, "key": {"code": 40, "label": "K"}}}]})")
                .arg(c.includesShift ? "true" : "false")
                .arg(c.modifiers);
        const Configuration config = SettingsDocument::decode(document.toUtf8());
        ASSERT_EQ(config.applicationShortcuts.size(), 1u);
        const ApplicationShortcut& entry = config.applicationShortcuts[0];
        // The modifiers are cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(entry.hyperShortcut, c.expected) << c.includesShift << " " << int(c.modifiers);
        EXPECT_EQ(entry.shortcut, chord(c.modifiers, letterK)) << "the ordinary chord always stays";
        // The mark is cleared during reading even when no hyper chord could be derived, so an
        // entry is considered only once.
        EXPECT_FALSE(entry.needsHyperMigration());
    }
}

TEST(ConfigurationMigration, OnlyEntriesWithoutTheMemberMigrateAndOnlyWhenAllowed) {
    struct Case {
        const char* what;
        const char* hyperKey;
        const char* extraMembers;
        const char* shortcut;
        std::optional<KeyChord> expected;
    };
    // An empty hyper key object includes Shift, so modifiers 15 cover it fully and would give a
    // chord with modifiers 0. The rows that expect nothing therefore fail for the reason they name
    // and not for a missing modifier. Keys in use elsewhere are refused as well: the period is the
    // default cancel key, and F18 is free only when the source is not Caps Lock.
    const Case cases[] = {
        {"an explicit null is never migrated", "{}", R"(, "hyperShortcut": null)",
         R"({"modifiers": 15, "key": {"code": 40, "label": "K"}})", std::nullopt},
        {"no ordinary chord", "{}", "", "null", std::nullopt},
        {"an ordinary chord without a key", "{}", "", R"({"modifiers": 15})", std::nullopt},
        {"an ordinary chord on Escape", "{}", "", R"({"modifiers": 15, "key": {"code": 53, "label": "Esc"}})",
         std::nullopt},
        {"a modifier value beyond the four", "{}", "",
         R"({"modifiers": 31, "key": {"code": 40, "label": "K"}})", std::nullopt},
        {"the cancel key is reserved", "{}", "", R"({"modifiers": 15, "key": {"code": 47, "label": "."}})",
         std::nullopt},
        {"F18 under Caps Lock is reserved", "{}", "",
         R"({"modifiers": 15, "key": {"code": 79, "label": "F18"}})", std::nullopt},
        {"F18 under a right Command source", R"({"source": {"code": 54, "label": "R-Command"}})", "",
         R"({"modifiers": 15, "key": {"code": 79, "label": "F18"}})", chord(0, key(KeyCode::f18, "F18"))},
        {"migration runs whether the hyper key is on or off", R"({"enabled": false})", "",
         R"({"modifiers": 15, "key": {"code": 40, "label": "K"}})", chord(0, letterK)},
    };
    for (const Case& c : cases) {
        // The extra members follow the shortcut directly, so a non-empty text has to bring its own
        // leading comma.
        const QString document = QStringLiteral(R"({"hyperKey": %1, "applicationShortcuts": [{
                "id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B",
                "application": {"name": "Mail", "target": "/apps/mail.desktop", "kind": "application"},
                "shortcut": %3 %2}]})")
                                     .arg(QString::fromUtf8(c.hyperKey), QString::fromUtf8(c.extraMembers),
                                          QString::fromUtf8(c.shortcut));
        const Configuration config = SettingsDocument::decode(document.toUtf8());
        ASSERT_EQ(config.applicationShortcuts.size(), 1u) << c.what;
        EXPECT_EQ(config.applicationShortcuts[0].hyperShortcut, c.expected) << c.what;
    }
}

// The input is deliberately invalid, and the written values show that encode repairs it first:
// version 1 becomes 3, dead zone 500 becomes 80, and one slot becomes eight with null for the
// empty ones.
TEST(SettingsDocument, WritesTheValidatedConfigurationSortedAndIndented) {
    Configuration config;
    config.schemaVersion = 1;
    config.deadZone = 500;
    config.slots = {LaunchItem{QStringLiteral("Docs"), QStringLiteral("~/Docs"), LaunchItem::Kind::folder}};
    const QUuid id = QUuid::fromString(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b");
    config.applicationShortcuts = {ApplicationShortcut(id, app("mail"))};

    const QByteArray bytes = SettingsDocument::encode(config);
    // Checks the four-space indent and that the number is written in its short form, without stray
    // digits from its binary value.
    EXPECT_TRUE(bytes.contains("\n    \"activationDelay\": 0.18,\n")) << bytes.toStdString();
    // The id is written in upper case, although it was given in lower case.
    EXPECT_TRUE(bytes.contains("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
    EXPECT_FALSE(bytes.contains("customShortcut"));

    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(object.value(u"schemaVersion").toInt(), 3);
    EXPECT_EQ(object.value(u"deadZone").toDouble(), 80);
    EXPECT_EQ(object.value(u"slots").toArray().size(), 8);
    EXPECT_TRUE(object.value(u"slots").toArray().at(7).isNull());

    // Member names appear in sorted order in the text, at the top level and inside nested objects.
    QStringList topLevel;
    for (const QByteArray& line : bytes.split('\n')) {
        // A quote straight after four spaces marks a top-level member, as nested lines are
        // indented further. The name starts at index 5 and ends before the next quote, so a line
        // for deadZone gives the eight characters between index 5 and 13.
        if (line.startsWith("    \"")) {
            topLevel.append(QString::fromUtf8(line.mid(5, line.indexOf('"', 5) - 5)));
        }
    }
    // The count has to be changed together with the set of written members; it also keeps the
    // order check from passing on an empty list.
    EXPECT_EQ(topLevel.size(), 17) << "every member but the absent custom chord";
    QStringList sorted = topLevel;
    sorted.sort();
    EXPECT_EQ(topLevel, sorted);
    EXPECT_LT(bytes.indexOf("\"kind\""), bytes.indexOf("\"name\""));
    EXPECT_LT(bytes.indexOf("\"name\""), bytes.indexOf("\"target\""));
}

TEST(SettingsDocument, ReadingWhatWasWrittenGivesAnEqualConfiguration) {
    Configuration config;
    config.slots[0] = LaunchItem{QStringLiteral("Web"), QStringLiteral("https://example.org/a?b=1"),
                                 LaunchItem::Kind::website};
    config.slots[5] = app("editor");
    config.customShortcut = chord(10, key(KeyCode::k, "K"));
    // The three entries cover both chords, a hyper chord alone, and no chord at all.
    config.applicationShortcuts = {
        ApplicationShortcut(app("mail"), chord(3, letterK), chord(4, key(KeyCode::one, "1"))),
        ApplicationShortcut(app("term"), std::nullopt, chord(0, key(KeyCode::t, "T"))),
        ApplicationShortcut(app("notes"))};
    config.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    config.cancellationMode = CancellationMode::oppositeDirection;
    config.cancelKey = key(KeyCode::escape, "Esc");
    config.activationDelay = 0.27;
    // Fractional values show that numbers return exactly, without being rounded to whole ones.
    config.deadZone = 41.5;
    config.glassOpacity = 0.33;
    config.appearance = AppearanceMode::dark;
    config.wheelStyle = WheelStyle::magnetic;
    config.liquidGlassEnabled = false;
    config.enabled = false;
    config.hasCompletedOnboarding = true;

    const Configuration valid = config.validated();
    // encode writes the validated form, so a fixture that needed repair would come back different
    // for reasons unrelated to reading and writing.
    ASSERT_EQ(valid, config) << "the fixture is already valid";
    const Configuration reread = SettingsDocument::decode(SettingsDocument::encode(config));
    EXPECT_EQ(reread, valid);
    // A second round trip shows that the reread configuration is itself stable.
    EXPECT_EQ(SettingsDocument::decode(SettingsDocument::encode(reread)), valid);

    const QJsonObject written = QJsonDocument::fromJson(SettingsDocument::encode(config)).object();
    // Index 2 is the entry without chords, where the two members are written differently.
    const QJsonObject notes = written.value(u"applicationShortcuts").toArray().at(2).toObject();
    EXPECT_FALSE(notes.contains(u"shortcut"));
    // The null has to be written. If the member were left out, the next read would take the entry
    // for an old one and could derive a hyper chord from its ordinary chord, bringing back one
    // that the user had removed. A missing ordinary chord has no such second meaning and can be
    // omitted.
    EXPECT_TRUE(notes.contains(u"hyperShortcut"));
    EXPECT_TRUE(notes.value(u"hyperShortcut").isNull());
}
