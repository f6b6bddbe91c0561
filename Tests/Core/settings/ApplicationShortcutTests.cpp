/*
 * Checks application shortcuts from storage to conflict messages: how an entry is read and written
 * as JSON, which chords are acceptable at all, and which message a candidate gets when it collides
 * with something in the configuration. Ordinary chords and hyper chords go through separate checks
 * with different rules. The conflict tables start from one Fixture per row, let the row change its
 * configuration, then ask for the issue on behalf of an entry id; no value means the chord may be
 * used.
 */
#include "JsonText.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "settings/ApplicationShortcut.h"
#include "settings/Configuration.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvelle;

namespace {

// Takes the raw modifier bits so that a test can also build chords outside the four defined
// modifiers, such as 16.
KeyChord chord(std::uint8_t modifiers, std::optional<KeyInput> key = std::nullopt) {
    return {ShortcutModifiers{modifiers}, std::move(key)};
}

KeyInput key(std::uint16_t code, const QString& label) {
    return {code, label};
}

// The path is derived from the name, so entries with different names also differ in path.
LaunchItem app(const QString& name) {
    return {name, QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop"),
            LaunchItem::Kind::application};
}

// Bit values of ShortcutModifiers. They combine with |, so control | option is 3 and all four
// together make 15.
constexpr std::uint8_t control = 1;
constexpr std::uint8_t option = 2;
constexpr std::uint8_t shift = 4;
constexpr std::uint8_t command = 8;

const KeyInput letterT = key(KeyCode::t, QStringLiteral("T"));
const KeyInput digit1 = key(KeyCode::one, QStringLiteral("1"));
const KeyInput f18 = key(KeyCode::f18, QStringLiteral("F18"));
const KeyInput space = key(KeyCode::space, QStringLiteral("Space"));

// Complete messages, compared character by character, so a change of wording in the configuration
// code has to be made here as well.
const QString invalidOrdinary = QStringLiteral("请使用修饰键加一个普通按键。");
const QString activationTaken = QStringLiteral("这组按键已用于呼出轮盘，请换一组。");
const QString keyIsHyper = QStringLiteral("这个按键已作为超级键使用，请换一个。");
const QString notCompanion = QStringLiteral("请录入要搭配超级键的普通按键，可额外按住修饰键。");
const QString sourceInvalid = QStringLiteral("请先选择有效的超级键。");
const QString wheelKey = QStringLiteral("这个按键用于超级键轮盘的呼出或取消，请换一个。");

QString ordinaryAssigned(const QString& name) {
    return QStringLiteral("这组按键已分配给“") + name + QStringLiteral("”，请换一组。");
}

QString hyperAssigned(const QString& name) {
    return QStringLiteral("这组超级键已分配给“") + name + QStringLiteral("”，请换一组。");
}

// Display names differ from the stored names, so a message shows which one it used.
QString displayName(const LaunchItem& item) {
    return QStringLiteral("「") + item.name + QStringLiteral("」");
}

// Entries A and B share Control+Option+T; C has only the hyper chord 1; the wheel is called by the hyper key
// on Caps Lock and by Control+Option+Command+Space, and the cancel key is the period in key cancellation.
struct Fixture {
    // Ids are random and differ between fixtures. A table row therefore cannot store one and has
    // to say which entry it means in another way.
    QUuid a = QUuid::createUuid();
    QUuid b = QUuid::createUuid();
    QUuid c = QUuid::createUuid();
    // Belongs to no entry, so a check made for it treats each stored entry as somebody else's.
    QUuid fresh = QUuid::createUuid();
    // Everything but the entries keeps its default, including an enabled hyper key that calls the
    // wheel without Space.
    Configuration config;

    Fixture() {
        // The order matters: one row removes Beta by its position, begin() + 1. Alpha and Beta
        // hold the same ordinary chord on purpose, so that each finds the other.
        config.applicationShortcuts = {
            ApplicationShortcut(a, app(QStringLiteral("Alpha")), chord(control | option, letterT)),
            ApplicationShortcut(b, app(QStringLiteral("Beta")), chord(control | option, letterT),
                                chord(shift, letterT)),
            ApplicationShortcut(c, app(QStringLiteral("Gamma")), std::nullopt, chord(0, digit1)),
        };
    }
};

} // namespace

// What counts is whether the member is there, not whether it has a value: a missing
// "hyperShortcut" marks the entry for migration, while an explicit null means that there is no
// hyper chord and nothing to migrate.
TEST(ApplicationShortcut, MigrationMarkFollowsThePresenceOfTheHyperMember) {
    const QByteArray base = R"("id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "application": )" +
                            Json::encode(app(QStringLiteral("Mail")));
    const ApplicationShortcut legacy = test::fromJsonText<ApplicationShortcut>("{" + base + "}");
    EXPECT_TRUE(legacy.needsHyperMigration());

    const ApplicationShortcut current =
        test::fromJsonText<ApplicationShortcut>("{" + base + R"(, "hyperShortcut": null})");
    EXPECT_FALSE(current.needsHyperMigration());
    EXPECT_FALSE(current.hyperShortcut);
    // The text read has a lower-case id and the comparison an upper-case one, so letter case must
    // not affect parsing.
    EXPECT_EQ(current.id, QUuid::fromString(u"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
    EXPECT_NE(legacy, current) << "the mark takes part in equality";
}

// The two chords are written differently when empty: "shortcut" is left out, but "hyperShortcut"
// is written as null. Leaving the latter out would make the entry look unmigrated when it is read
// back.
TEST(ApplicationShortcut, JsonElement) {
    const ApplicationShortcut bare(app(QStringLiteral("Mail")));
    const Json::Document written = Json::Document::parse(Json::encode(bare));
    EXPECT_FALSE(Json::find(written.root(), "shortcut"));
    // A fatal assertion, because the next line dereferences the result.
    ASSERT_TRUE(Json::find(written.root(), "hyperShortcut"));
    EXPECT_TRUE(Json::find(written.root(), "hyperShortcut")->IsNull());
    // Ids are written in upper case and without braces.
    EXPECT_EQ(Json::required(written.root(), "id", Json::toString),
              bare.id.toString(QUuid::WithoutBraces).toUpper());

    const ApplicationShortcut full(app(QStringLiteral("Mail")), chord(control | command, letterT),
                                   chord(shift, digit1));
    EXPECT_EQ(test::roundTrip(full), full);
    // Equality includes the migration mark, so this also fails if the null member is lost on the
    // way.
    EXPECT_EQ(test::roundTrip(bare), bare);
}

// Both predicates need an ordinary key, known modifier bits and a label of at most 24 characters;
// an ordinary chord needs a modifier too. That is why 1 alone is good for a hyper chord only.
// Escape, arrows, modifier keys and code 128 are refused, as is modifier value 16, one bit above
// the four defined ones.
TEST(ApplicationShortcut, ChordPredicates) {
    struct Case {
        KeyChord chord;
        bool application;
        bool hyper;
    };
    const Case cases[] = {
        {chord(control, letterT), true, true},
        {chord(0, digit1), false, true},
        {chord(15, digit1), true, true},
        {chord(16, digit1), false, false},
        {chord(control), false, false},
        {chord(0), false, false},
        {chord(shift, key(KeyCode::escape, QStringLiteral("Esc"))), false, false},
        {chord(shift, key(KeyCode::downArrow, QStringLiteral("Down"))), false, false},
        {chord(0, key(KeyCode::shift, QStringLiteral("Shift"))), false, false},
        {chord(0, key(128, QStringLiteral("x"))), false, false},
        {chord(0, key(KeyCode::one, QString(25, u'1'))), false, false},
        {chord(0, key(KeyCode::one, QString(24, u'1'))), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.chord.isApplicationShortcut(), c.application) << c.chord.symbols().toStdString();
        EXPECT_EQ(c.chord.isHyperApplicationShortcut(), c.hyper) << c.chord.symbols().toStdString();
    }
}

// A candidate without a modifier or an ordinary key is refused before any conflict is looked for.
// After that it may not equal the activation chord, use the key of an enabled hyper key, or repeat
// another entry's ordinary chord. The "SPACE" row shows that keys are compared by code and not by
// label.
TEST(ApplicationShortcutConflicts, OrdinaryChord) {
    struct Case {
        const char* what;
        // Runs on a fixture made for this row, so its changes cannot reach another one.
        std::function<void(Fixture&)> setUp;
        KeyChord candidate;
        // Selects the entry being edited, Beta if true and Alpha otherwise, because its id exists
        // only once the row's fixture is built.
        bool forB;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no key", [](Fixture&) {}, chord(control), false, invalidOrdinary},
        {"Escape", [](Fixture&) {}, chord(control, key(KeyCode::escape, QStringLiteral("Esc"))), false,
         invalidOrdinary},
        {"no modifier", [](Fixture&) {}, chord(0, digit1), false, invalidOrdinary},
        {"the activation chord", [](Fixture&) {},
         chord(control | option | command, key(KeyCode::space, QStringLiteral("SPACE"))), false,
         activationTaken},
        {"the activation chord switched off", [](Fixture& f) { f.config.activationShortcutEnabled = false; },
         chord(control | option | command, space), false, std::nullopt},
        {"a custom activation chord", [](Fixture& f) { f.config.customShortcut = chord(command, digit1); },
         chord(command, digit1), false, activationTaken},
        {"a keyless activation chord never blocks",
         [](Fixture& f) { f.config.shortcut = Shortcut::optionCommand; }, chord(option | command, digit1),
         false, std::nullopt},
        {"A sees B", [](Fixture&) {}, chord(control | option, letterT), false,
         ordinaryAssigned(QStringLiteral("「Beta」"))},
        {"B sees A", [](Fixture&) {}, chord(control | option, letterT), true,
         ordinaryAssigned(QStringLiteral("「Alpha」"))},
        {"only its own entry holds it",
         [](Fixture& f) { f.config.applicationShortcuts.erase(f.config.applicationShortcuts.begin() + 1); },
         chord(control | option, letterT), false, std::nullopt},
        {"another entry's hyper chord is another world", [](Fixture&) {}, chord(shift | control, digit1),
         false, std::nullopt},
        {"the hyper-key source, whatever the modifiers",
         [](Fixture& f) {
             // The source is refused under any modifiers, here F18 with Command.
             f.config.hyperKey.source = HyperKeySource{KeyCode::f18, QStringLiteral("F18")};
         },
         chord(command, f18), false, keyIsHyper},
        {"the source of a disabled hyper key",
         [](Fixture& f) {
             f.config.hyperKey.source = HyperKeySource{KeyCode::f18, QStringLiteral("F18")};
             // With the hyper key off, its source is an ordinary key again, so the same chord
             // passes.
             f.config.hyperKey.enabled = false;
         },
         chord(command, f18), false, std::nullopt},
        {"F18 under Caps Lock passes the ordinary check", [](Fixture&) {}, chord(command, f18), false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        c.setUp(fixture);
        // The entry's own id is passed so that its stored chord is not reported as a conflict with
        // itself. For Alpha the message names Beta, and for Beta it names Alpha.
        EXPECT_EQ(
            fixture.config.applicationShortcutIssue(c.candidate, c.forB ? fixture.b : fixture.a, displayName),
            c.expected)
            << c.what;
    }
}

// A hyper chord needs no modifier, but its key may not be the source, nor a key the wheel uses
// while the hyper key is held. Space is taken only by the key-and-Space trigger or when it is the
// cancel key; the cancel key is taken only in key cancellation. Another entry's hyper chord
// clashes on key code and modifiers together: 1 labelled "!" belongs to Gamma, while Option with 1
// is free.
TEST(ApplicationShortcutConflicts, HyperChord) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> setUp;
        KeyChord candidate;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"a key alone", [](Fixture&) {}, chord(0, key(KeyCode::two, QStringLiteral("2"))), std::nullopt},
        {"Shift with a key", [](Fixture&) {}, chord(shift, key(KeyCode::two, QStringLiteral("2"))),
         std::nullopt},
        {"Escape", [](Fixture&) {}, chord(0, key(KeyCode::escape, QStringLiteral("Esc"))), notCompanion},
        {"an arrow", [](Fixture&) {}, chord(0, key(KeyCode::rightArrow, QStringLiteral("Right"))),
         notCompanion},
        {"a modifier key", [](Fixture&) {}, chord(0, key(KeyCode::option, QStringLiteral("Option"))),
         notCompanion},
        {"a 25-character label", [](Fixture&) {}, chord(0, key(KeyCode::two, QString(25, u'2'))),
         notCompanion},
        {"no key", [](Fixture&) {}, chord(shift), notCompanion},
        {"an invalid source",
         [](Fixture& f) {
             // The candidate, 2 alone, passes in the first row, so the message here can only come
             // from the source.
             f.config.hyperKey.source = HyperKeySource{KeyCode::capsLock, QString()};
         },
         chord(0, key(KeyCode::two, QStringLiteral("2"))), sourceInvalid},
        {"the source itself",
         [](Fixture& f) {
             // Adding Command to the candidate does not help; the key itself is what the source
             // occupies.
             f.config.hyperKey.source = HyperKeySource{KeyCode::f19, QStringLiteral("F19")};
         },
         chord(command, key(KeyCode::f19, QStringLiteral("F19"))), keyIsHyper},
        {"F18 under Caps Lock", [](Fixture&) {}, chord(0, f18), keyIsHyper},
        {"F18 under Caps Lock while the hyper key is off",
         [](Fixture& f) { f.config.hyperKey.enabled = false; }, chord(0, f18), keyIsHyper},
        {"F18 under F19",
         [](Fixture& f) {
             // F18 is reserved when Caps Lock is the source, even with the hyper key off, but
             // becomes available once the source is F19. The ordinary check has no such
             // reservation: there F18 passes under Caps Lock.
             f.config.hyperKey.source = HyperKeySource{KeyCode::f19, QStringLiteral("F19")};
         },
         chord(0, f18), std::nullopt},
        {"Space under key and Space",
         [](Fixture& f) { f.config.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace; }, chord(0, space),
         wheelKey},
        {"Space under the key alone", [](Fixture&) {}, chord(0, space), std::nullopt},
        {"Space as the cancel key", [](Fixture& f) { f.config.cancelKey = space; }, chord(shift, space),
         wheelKey},
        {"the cancel key in key cancellation", [](Fixture&) {}, chord(0, KeyInput::period()), wheelKey},
        {"the cancel key in direction cancellation",
         [](Fixture& f) { f.config.cancellationMode = CancellationMode::oppositeDirection; },
         chord(0, KeyInput::period()), std::nullopt},
        {"another entry's hyper chord, whatever its label", [](Fixture&) {},
         chord(0, key(KeyCode::one, QStringLiteral("!"))), hyperAssigned(QStringLiteral("「Gamma」"))},
        {"same key, other modifiers", [](Fixture&) {}, chord(option, digit1), std::nullopt},
        {"another entry's ordinary chord is another world", [](Fixture&) {}, chord(control | option, letterT),
         std::nullopt},
        {"the activation chord is another world", [](Fixture& f) { f.config.cancelKey = KeyInput::period(); },
         chord(control | option | command, key(KeyCode::k, QStringLiteral("K"))), std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        c.setUp(fixture);
        // The fresh id makes this the case of a new entry, with all three stored ones able to
        // conflict.
        EXPECT_EQ(fixture.config.hyperApplicationShortcutIssue(c.candidate, fixture.fresh, displayName),
                  c.expected)
            << c.what;
    }

    // The table uses an id outside the list, so these two checks cover existing entries. Gamma may
    // record 1 again because its own chord is skipped, while Alpha asking for Shift with T runs
    // into Beta's hyper chord.
    Fixture fixture;
    EXPECT_EQ(fixture.config.hyperApplicationShortcutIssue(chord(0, digit1), fixture.c, displayName),
              std::nullopt)
        << "re-recording the entry's own hyper chord";
    EXPECT_EQ(fixture.config.hyperApplicationShortcutIssue(chord(shift, letterT), fixture.a, displayName),
              hyperAssigned(QStringLiteral("「Beta」")));
}
