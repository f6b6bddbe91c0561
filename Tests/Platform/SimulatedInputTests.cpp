/*
 * Checks the simulated input side of the platform: event taps, key and pointer state,
 * accessibility trust and system events. Objects take the path of a temporary folder and share
 * state through it, so static setters on that path play the outside world while an object on the
 * same path reads or announces the result. Callbacks and signal handlers note what they saw in
 * vectors or counters, which the assertions compare. Where changes arrive by signal, the test
 * first ensures a GUI application and then runs the event loop until the expected count is
 * reached.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedInputState.h"
#include "Simulated/SimulatedSystemEvents.h"
#include "TempDir.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <QCoreApplication>
#include <QtCore/qtestsupport_core.h>

#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvelle;

namespace {

// The remaining fields keep their defaults, so comparing whole records after delivery also shows
// that a tap changed nothing but the flags.
EventRecord keyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags = 0) {
    EventRecord event;
    event.type = type;
    event.keyCode = code;
    event.flags = flags;
    return event;
}

// Covers key presses and releases only; a tap made with this mask is passed by when the pointer
// moves.
constexpr std::uint64_t keyboardMask =
    EventTap::maskBit(EventRecord::keyDown) | EventTap::maskBit(EventRecord::keyUp);

// What one tap saw, by type and key code.
struct Seen {
    // Kept in order of arrival, so comparing the vectors checks the order as well.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> events;
};

// Wraps an answer in a callback that notes the event before asking for the answer, so swallowed
// events are recorded too. The callback keeps a reference to seen, which must outlive the tap, and
// its own copy of the answer.
EventTap::Callback recording(Seen& seen, std::function<std::optional<EventRecord>(EventRecord)> answer) {
    return [&seen, answer](std::uint32_t type, const EventRecord& event) {
        seen.events.emplace_back(type, event.keyCode);
        return answer(event);
    };
}

} // namespace

TEST(SimulatedEventTap, TapsFilterTheirTypesNewestFirst) {
    test::TempDir state;
    SimulatedEventTap platform(state.path());
    Seen older;
    Seen newer;
    auto first = platform.createSessionTap(keyboardMask, recording(older, [](EventRecord event) {
                                               event.flags |= EventFlags::shift;
                                               return event;
                                           }));
    // The newer tap asks for presses only, swallows A and adds control to other keys. The older
    // one adds shift to whatever reaches it, so the flags of a delivered event tell which taps it
    // went through.
    auto second =
        platform.createSessionTap(EventTap::maskBit(EventRecord::keyDown),
                                  recording(newer, [](EventRecord event) -> std::optional<EventRecord> {
                                      if (event.keyCode == KeyCode::a) {
                                          return std::nullopt;
                                      }
                                      event.flags |= EventFlags::control;
                                      return event;
                                  }));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(platform.tapCount(), 2);

    // The nullopt from the newer tap ends delivery, so the older tap must not see this press.
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyDown, KeyCode::a)), std::nullopt)
        << "swallowed by the newer tap";
    // S passes both taps: the newer adds control, then the older adds shift to that result.
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyDown, KeyCode::s)),
              keyEvent(EventRecord::keyDown, KeyCode::s, EventFlags::control | EventFlags::shift));
    // A release is outside the newer tap's mask, so only the older tap's shift is added.
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyUp, KeyCode::s)),
              keyEvent(EventRecord::keyUp, KeyCode::s, EventFlags::shift));
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::mouseMoved, 0)), keyEvent(EventRecord::mouseMoved, 0))
        << "no tap asked for pointer events";
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint16_t>>;
    // Key code 0 is A and 1 is S. The newer tap lists A although it swallowed it; the older tap's
    // list starts with S.
    EXPECT_EQ(newer.events, (Pairs{{EventRecord::keyDown, 0}, {EventRecord::keyDown, 1}}));
    EXPECT_EQ(older.events, (Pairs{{EventRecord::keyDown, 1}, {EventRecord::keyUp, 1}}));

    // A disabled tap still exists but is skipped: A is no longer swallowed and gets only the older
    // tap's shift.
    second->disable();
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyDown, KeyCode::a)),
              keyEvent(EventRecord::keyDown, KeyCode::a, EventFlags::shift));
    // Destroying the tap object removes it. The one still counted is the disabled tap, which
    // leaves the next event unchanged.
    first.reset();
    EXPECT_EQ(platform.tapCount(), 1);
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyDown, KeyCode::a)),
              keyEvent(EventRecord::keyDown, KeyCode::a));
    // The three are S down, S up and the A pressed while the newer tap was disabled; the last A
    // came after the removal.
    EXPECT_EQ(older.events.size(), 3u) << "a removed tap sees nothing more";
}

TEST(SimulatedEventTap, TheSystemDisablingTapsTellsEachEnabledOne) {
    test::TempDir state;
    SimulatedEventTap platform(state.path());
    Seen enabled;
    Seen disabled;
    auto pass = [](EventRecord event) { return std::optional<EventRecord>(event); };
    auto on = platform.createSessionTap(keyboardMask, recording(enabled, pass));
    auto off = platform.createSessionTap(keyboardMask, recording(disabled, pass));
    off->disable();

    platform.disableTapsBySystem(EventTap::tapDisabledByTimeout);

    EXPECT_FALSE(on->isEnabled());
    // The sole entry is the notice itself, with the type value of tapDisabledByTimeout and key
    // code 0. It reaches the callback although the tap ends up disabled.
    EXPECT_EQ(enabled.events, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{0xFFFFFFFE, 0}}));
    // This tap was already disabled by its owner, so the system's action is no news to it.
    EXPECT_TRUE(disabled.events.empty());
    EXPECT_EQ(platform.deliver(keyEvent(EventRecord::keyDown, KeyCode::f)),
              keyEvent(EventRecord::keyDown, KeyCode::f));
}

TEST(SimulatedEventTap, CreationCanBeRefusedThroughTheState) {
    test::TempDir state;
    SimulatedEventTap platform(state.path());
    SimulatedEventTap::setRefusesTaps(state.path(), true);
    // The refusal was set after the platform object was built, so it is looked up at creation
    // time. A refused tap comes back as null and is not counted.
    EXPECT_EQ(platform.createSessionTap(keyboardMask, {}), nullptr);
    EXPECT_EQ(platform.tapCount(), 0);
    SimulatedEventTap::setRefusesTaps(state.path(), false);
    EXPECT_NE(platform.createSessionTap(keyboardMask, {}), nullptr);
}

TEST(SimulatedEventTap, PostedEventsKeepTheirLocation) {
    test::TempDir state;
    SimulatedEventTap tap(state.path());
    const EventRecord session = EventRecord::syntheticModifierEvent(EventFlags::command);
    const EventRecord hid = keyEvent(EventRecord::keyDown, KeyCode::f18);
    ASSERT_TRUE(tap.post(session, EventTap::Location::session));
    ASSERT_TRUE(tap.post(hid, EventTap::Location::hid));
    // Without a location the events of both kinds come back in posting order; with one, only those
    // posted there.
    EXPECT_EQ(SimulatedEventTap::postedEvents(state.path()), (std::vector<EventRecord>{session, hid}));
    EXPECT_EQ(SimulatedEventTap::postedEvents(state.path(), EventTap::Location::session),
              std::vector<EventRecord>{session});
    EXPECT_EQ(SimulatedEventTap::postedEvents(state.path(), EventTap::Location::hid),
              std::vector<EventRecord>{hid});
}

TEST(SimulatedInputState, OneStateForEveryObjectOnTheFolder) {
    test::TempDir state;
    SimulatedInputState first(state.path());
    // A fresh folder reads as nothing pressed and the pointer at the origin.
    EXPECT_EQ(first.modifierFlags(), 0u);
    EXPECT_FALSE(first.isKeyDown(KeyCode::capsLock));
    EXPECT_EQ(first.pressedMouseButtons(), 0u);
    EXPECT_EQ(first.pointerLocation(), QPointF());

    SimulatedInputState::setModifierFlags(state.path(), EventFlags::command | EventFlags::rightCommand);
    SimulatedInputState::setKeyDown(state.path(), KeyCode::capsLock, true);
    SimulatedInputState::setKeyDown(state.path(), KeyCode::a, true);
    // Caps lock goes down a second time on purpose. Held keys behave as a set, so the single
    // release further down is enough.
    SimulatedInputState::setKeyDown(state.path(), KeyCode::capsLock, true);
    SimulatedInputState::setPressedMouseButtons(state.path(), InputState::rightButton);
    SimulatedInputState::setPointerLocation(state.path(), {120.5, 300});

    SimulatedInputState second(state.path());
    EXPECT_EQ(second.modifierFlags(), EventFlags::command | EventFlags::rightCommand);
    EXPECT_TRUE(second.isKeyDown(KeyCode::capsLock));
    EXPECT_TRUE(second.isKeyDown(KeyCode::a));
    EXPECT_EQ(second.pressedMouseButtons(), InputState::rightButton);
    EXPECT_EQ(second.pointerLocation(), QPointF(120.5, 300));

    SimulatedInputState::setKeyDown(state.path(), KeyCode::capsLock, false);
    // This object was built before the writes, so it must look at the shared state on each call
    // and not keep what it found at construction.
    EXPECT_FALSE(first.isKeyDown(KeyCode::capsLock)) << "a key pressed twice is released once";
    EXPECT_TRUE(first.isKeyDown(KeyCode::a));
}

TEST(SimulatedInputState, AnnouncesChangesOfTheModifiersWhoeverWritesThem) {
    test::ensureGuiApplication();
    test::TempDir state;
    SimulatedInputState input(state.path());
    int announced = 0;
    QObject::connect(&input, &InputState::modifiersChanged, [&] { ++announced; });

    SimulatedInputState::setModifierFlags(state.path(), EventFlags::command);
    // Waiting here keeps the two modifier changes apart, so that each can be counted on its own.
    EXPECT_TRUE(test::waitUntil([&] { return announced == 1; }));
    // The pointer and the keys are no modifiers; the release that follows is the next announcement.
    SimulatedInputState::setPointerLocation(state.path(), {5, 5});
    SimulatedInputState::setKeyDown(state.path(), KeyCode::a, true);
    SimulatedInputState::setModifierFlags(state.path(), 0);
    // Waiting for at least two lets a stray announcement for the pointer or the key end the wait
    // too; the exact comparison below then catches it.
    EXPECT_TRUE(test::waitUntil([&] { return announced >= 2; }));
    EXPECT_EQ(announced, 2);
}

TEST(SimulatedAccessibilityTrust, SecureInputAndPrompts) {
    test::TempDir state;
    SimulatedAccessibilityTrust trust(state.path());
    EXPECT_FALSE(trust.isSecureInputEnabled());
    EXPECT_FALSE(trust.requestTrust());
    SimulatedAccessibilityTrust::setSecureInput(state.path(), true);
    SimulatedAccessibilityTrust::setTrusted(state.path(), true);
    EXPECT_TRUE(trust.isSecureInputEnabled());
    EXPECT_TRUE(trust.isTrusted()) << "each setting keeps the others";
    EXPECT_TRUE(trust.requestTrust());
    // Both requests count, the one made while untrusted and the one made after trust was granted.
    EXPECT_EQ(SimulatedAccessibilityTrust::prompts(state.path()), 2);
    EXPECT_TRUE(trust.isSecureInputEnabled());
}

namespace {

// Turns the four signals into words in order of arrival. The lambdas capture this and are tied to
// no receiver, so the object must stay in place while events can still emit.
struct Notifications {
    explicit Notifications(SystemEvents& events) {
        QObject::connect(&events, &SystemEvents::willSleep, [this] { seen.push_back("sleep"); });
        QObject::connect(&events, &SystemEvents::didWake, [this] { seen.push_back("wake"); });
        QObject::connect(&events, &SystemEvents::sessionResigned, [this] { seen.push_back("resigned"); });
        QObject::connect(&events, &SystemEvents::sessionBecameActive, [this] { seen.push_back("active"); });
    }
    // Runs the event loop until enough words have arrived, for ten seconds at most, and returns
    // false if they have not.
    bool waitFor(std::size_t count) {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, 10000);
    }
    std::vector<std::string> seen;
};

} // namespace

TEST(SimulatedSystemEvents, ReportsEveryChangeOfTheStateOnceStarted) {
    test::ensureGuiApplication();
    test::TempDir state;
    // Sets a known starting point, so that the later switch to inactive is a real change.
    SimulatedSystemEvents::setSessionActive(state.path(), true);
    SimulatedSystemEvents events(state.path());
    Notifications notifications(events);
    SimulatedSystemEvents::setSleeping(state.path(), true);
    // Gives a notification that was wrongly queued the chance to arrive before the check for none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifications.seen.empty()) << "nothing before start";

    // Sleeping is already true here and counts as the starting state: the first word below is
    // "wake", with no "sleep" before it. The second start must change nothing, or words would
    // arrive twice.
    events.start();
    events.start();
    SimulatedSystemEvents::setSleeping(state.path(), false);
    ASSERT_TRUE(notifications.waitFor(1));
    // Each change is written only after the one before it was reported, which fixes the order
    // compared at the end.
    SimulatedSystemEvents::setSessionActive(state.path(), false);
    ASSERT_TRUE(notifications.waitFor(2));
    SimulatedSystemEvents::setSessionActive(state.path(), true);
    ASSERT_TRUE(notifications.waitFor(3));
    SimulatedSystemEvents::setSleeping(state.path(), true);
    ASSERT_TRUE(notifications.waitFor(4));
    EXPECT_EQ(notifications.seen, (std::vector<std::string>{"wake", "resigned", "active", "sleep"}));
}
