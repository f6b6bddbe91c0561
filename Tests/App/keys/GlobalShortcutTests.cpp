/*
 * Checks how GlobalShortcut takes, keeps and gives up a hot key, with a simulated centre standing
 * in for the system's. A test registers a chord, then presses or releases keys at the centre,
 * which passes the event to the instance holding that code and those modifiers; the instance
 * updates its pressed state and calls its change callback. The centre also counts unregister
 * calls, so a test can tell a kept registration from one dropped and taken again. Registration has
 * to come first, since a key that nobody holds is not handled.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "TempDir.h"
#include "keys/GlobalShortcut.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Two distinct codes, paired below with the labels K and J. Presses at the centre go by code and
// flags alone; the label plays no part there.
constexpr std::uint16_t kKey = 40;
constexpr std::uint16_t jKey = 38;
const ShortcutModifiers controlOption = ShortcutModifiers::control() | ShortcutModifiers::option();

KeyChord chord(ShortcutModifiers modifiers, std::uint16_t code, const QString& label) {
    return {modifiers, KeyInput{code, label}};
}

// GoogleTest builds a new fixture for each test, so the centre starts without registrations and
// its count of unregister calls starts at zero.
class GlobalShortcutTest : public ::testing::Test {
protected:
    // Counts the callbacks and keeps the pressed state each of them saw.
    void observe(GlobalShortcut& shortcut, std::vector<bool>& seen) {
        // Reading isPressed() inside the callback proves that the state is already changed when
        // the callback runs. Both arguments are held by reference, so neither may move or go away
        // while events can still arrive.
        shortcut.setOnChange([&shortcut, &seen] { seen.push_back(shortcut.isPressed()); });
    }
    bool press(std::uint16_t code) { return center->press(code, controlOption.carbonFlags()); }
    bool release(std::uint16_t code) { return center->release(code, controlOption.carbonFlags()); }

    // Declared before the centre, which is built from its path and is therefore destroyed first.
    test::TempDir state;
    std::shared_ptr<SimulatedHotKeyCenter> center = std::make_shared<SimulatedHotKeyCenter>(state.path());
};

} // namespace

TEST_F(GlobalShortcutTest, EachInstanceTakesTheNextIdUnderOneSignature) {
    const GlobalShortcut first(center);
    const GlobalShortcut second(center);
    EXPECT_EQ(second.identifier().id, first.identifier().id + 1);
    EXPECT_EQ(second.identifier().signature, first.identifier().signature);
}

TEST_F(GlobalShortcutTest, RegistersOnlyValidChordsThatHaveAKey) {
    struct Case {
        const char* name;
        std::optional<KeyChord> chord;
        // What registerChord() returns, kept apart from whether a hot key exists afterwards: no
        // chord and modifiers alone are accepted with true although they register nothing, while
        // an unfit key is refused with false.
        bool result;
        bool registered;
    };
    const Case cases[] = {
        {"nil", std::nullopt, true, false},
        {"modifiers alone", KeyChord{controlOption, std::nullopt}, true, false},
        {"key without modifiers", chord(ShortcutModifiers::none(), kKey, QStringLiteral("K")), false, false},
        {"arrow", chord(controlOption, KeyCode::upArrow, QStringLiteral("↑")), false, false},
        {"escape", chord(controlOption, KeyCode::escape, QStringLiteral("Esc")), false, false},
        {"empty label", chord(controlOption, kKey, QString()), false, false},
        {"control option K", chord(controlOption, kKey, QStringLiteral("K")), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedHotKeyCenter* const sim = center.get();
        GlobalShortcut shortcut(center);
        // Something registered before, so that a refusal visibly gives it up.
        ASSERT_TRUE(shortcut.registerChord(chord(controlOption, jKey, QStringLiteral("J"))));
        EXPECT_EQ(shortcut.registerChord(c.chord), c.result);
        EXPECT_EQ(shortcut.installed().has_value(), c.registered);
        if (c.registered) {
            const std::vector<SimulatedHotKeyCenter::Registration> expected{
                {kKey, controlOption.carbonFlags(), shortcut.identifier()}};
            EXPECT_EQ(sim->registrations(), expected);
        } else {
            EXPECT_TRUE(sim->registrations().empty());
        }
        // The cases share one centre, and registrations are exclusive, so J has to be free before
        // the next case asks for it.
        shortcut.invalidate();
    }
}

TEST_F(GlobalShortcutTest, ReportsEveryChangeOfThePressedStateOnce) {
    GlobalShortcut shortcut(center);
    std::vector<bool> seen;
    observe(shortcut, seen);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));

    struct Step {
        bool pressed;
        // The whole history up to this step, not just what the step adds. The five events below
        // produce three callbacks: the repeated press and the repeated release are still handled
        // but change nothing.
        std::vector<bool> seen;
    };
    const Step steps[] = {
        {true, {true}},
        {true, {true}},
        {false, {true, false}},
        {false, {true, false}},
        {true, {true, false, true}},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.pressed ? press(kKey) : release(kKey));
        EXPECT_EQ(shortcut.isPressed(), step.pressed);
        EXPECT_EQ(seen, step.seen);
    }
}

TEST_F(GlobalShortcutTest, TheSameKeysKeepTheRegistrationAndItsState) {
    GlobalShortcut shortcut(center);
    std::vector<bool> seen;
    observe(shortcut, seen);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    ASSERT_TRUE(press(kKey));

    // Only the label differs from the installed chord. The code and modifiers decide whether a
    // chord is the same, so the call succeeds without an unregister call, and the first label
    // stays.
    EXPECT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("k"))));
    EXPECT_TRUE(shortcut.isPressed());
    EXPECT_EQ(shortcut.installed()->key->label, QStringLiteral("K"));
    EXPECT_EQ(center->unregisterCalls(), 0);
    EXPECT_EQ(seen, std::vector<bool>{true});

    EXPECT_TRUE(release(kKey));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GlobalShortcutTest, AnotherChordWhileHeldResetsWithoutACallback) {
    GlobalShortcut shortcut(center);
    std::vector<bool> seen;
    observe(shortcut, seen);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    ASSERT_TRUE(press(kKey));

    // Replacing the chord of a held key clears the pressed state silently. Callbacks therefore
    // need not alternate: the next press reports true again with no false in between.
    EXPECT_TRUE(shortcut.registerChord(chord(controlOption, jKey, QStringLiteral("J"))));
    EXPECT_FALSE(shortcut.isPressed());
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(release(kKey)) << "the old hot key is still registered";
    EXPECT_TRUE(press(jKey));
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(GlobalShortcutTest, TakesOnlyEventsWithItsOwnIdentifier) {
    GlobalShortcut shortcut(center);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    const HotKeyID own = shortcut.identifier();
    struct Case {
        const char* name;
        HotKeyID id;
        bool handled;
    };
    const Case cases[] = {
        {"own", own, true},
        {"another signature", {own.signature + 1, own.id}, false},
        {"another id", {own.signature, own.id + 1}, false},
    };
    for (const Case& c : cases) {
        // Calls handle() directly, past the centre's routing, to show that the instance itself
        // compares both the signature and the id.
        EXPECT_EQ(shortcut.handle({HotKeyEvent::pressed, c.id}), c.handled) << c.name;
    }
    ASSERT_TRUE(shortcut.registerChord(std::nullopt));
    EXPECT_FALSE(shortcut.handle({HotKeyEvent::pressed, own})) << "nothing registered";
}

TEST_F(GlobalShortcutTest, SideBySideEachPressReachesOnlyItsOwner) {
    GlobalShortcut k(center);
    GlobalShortcut j(center);
    std::vector<bool> seenK;
    std::vector<bool> seenJ;
    observe(k, seenK);
    observe(j, seenJ);
    ASSERT_TRUE(k.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    ASSERT_TRUE(j.registerChord(chord(controlOption, jKey, QStringLiteral("J"))));

    ASSERT_TRUE(press(jKey));
    EXPECT_TRUE(seenK.empty());
    EXPECT_EQ(seenJ, std::vector<bool>{true});
    ASSERT_TRUE(press(kKey));
    EXPECT_EQ(seenK, std::vector<bool>{true});
    EXPECT_EQ(seenJ, std::vector<bool>{true});

    // The temporary instance asks for the chord k already holds and is refused, though both belong
    // to the same process.
    EXPECT_FALSE(GlobalShortcut(center).registerChord(chord(controlOption, kKey, QStringLiteral("K"))))
        << "registrations are exclusive within the program too";
}

TEST_F(GlobalShortcutTest, ARefusedChordLeavesNothingRegistered) {
    center->holdElsewhere(kKey, controlOption.carbonFlags());
    GlobalShortcut shortcut(center);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, jKey, QStringLiteral("J"))));

    EXPECT_FALSE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    EXPECT_FALSE(shortcut.installed().has_value());
    EXPECT_FALSE(shortcut.isPressed());
    EXPECT_TRUE(center->registrations().empty());
    // The one call is for J, which is given up although K was refused; K itself never got a
    // registration to undo.
    EXPECT_EQ(center->unregisterCalls(), 1);

    EXPECT_TRUE(shortcut.registerChord(std::nullopt));
    EXPECT_EQ(center->unregisterCalls(), 1);
}

TEST_F(GlobalShortcutTest, InvalidatedInstancesRegisterNoKeyAgain) {
    GlobalShortcut shortcut(center);
    ASSERT_TRUE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    shortcut.invalidate();
    EXPECT_TRUE(center->registrations().empty());
    EXPECT_FALSE(shortcut.registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    // A chord without a key needs no registration, so it is accepted even after invalidate(),
    // while the same modifiers with a key were refused.
    EXPECT_TRUE(shortcut.registerChord(KeyChord{controlOption, std::nullopt}));
    EXPECT_TRUE(center->registrations().empty());
}

TEST_F(GlobalShortcutTest, OwnersMayDropTheInstanceAtAnyTime) {
    // Destroyed without invalidate(): its hot key and handler go with it.
    auto dropped = std::make_unique<GlobalShortcut>(center);
    ASSERT_TRUE(dropped->registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    const HotKeyID droppedId = dropped->identifier();
    dropped.reset();
    EXPECT_TRUE(center->registrations().empty());
    // No check follows, because the delivery itself is the test: the event names an instance that
    // no longer exists, and the centre must not reach into it.
    center->send({HotKeyEvent::pressed, droppedId});

    // Destroyed by its own callback, while the centre is delivering the event.
    auto owned = std::make_unique<GlobalShortcut>(center);
    GlobalShortcut bystander(center);
    std::vector<bool> seen;
    observe(bystander, seen);
    ASSERT_TRUE(owned->registerChord(chord(controlOption, kKey, QStringLiteral("K"))));
    ASSERT_TRUE(bystander.registerChord(chord(controlOption, jKey, QStringLiteral("J"))));
    // The instance holds the callback that destroys it, so once the callback has run neither may
    // be touched again. The bystander then shows that the centre still delivers to others.
    owned->setOnChange([&owned] { owned.reset(); });
    EXPECT_TRUE(press(kKey));
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(center->registrations().size(), 1U);
    EXPECT_TRUE(press(jKey));
    EXPECT_EQ(seen, std::vector<bool>{true});
}
