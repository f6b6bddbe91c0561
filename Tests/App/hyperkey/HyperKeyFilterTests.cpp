/*
 * Plays tables of keyboard and pointer events through a hyper key controller in a simulated world
 * and checks what comes out. Small builders turn events, waits and state changes into Step values,
 * a Script lists them with the expected results, and play runs one script in a world of its own.
 * Two kinds of result are compared: the answer to an event as soon as it is sent, and the posted
 * events, recorded calls and active state once the steps are done. Order within a script matters,
 * because a state change acts on the events that follow it.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedInputState.h"
#include "hyperkey/HyperKeyWorld.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace corvelle;
using namespace corvelle::test;

namespace {

constexpr std::uint64_t hyper = EventFlags::hyperModifiers;
constexpr std::uint64_t shift = EventFlags::shift;
// Tells the left Command key from the right one. It goes together with EventFlags::command, which
// either key sets, so a held left Command reads 0x100000 | 0x8 = 0x100008.
constexpr std::uint64_t leftCommandBit = 0x8;

EventRecord down(std::uint16_t code, bool repeat = false) {
    return keyEvent(EventRecord::keyDown, code, repeat);
}
EventRecord up(std::uint16_t code) {
    return keyEvent(EventRecord::keyUp, code);
}
// Modifier keys have no key down or key up of their own. Press and release both arrive as
// flagsChanged, and the flags tell them apart: 0x80040 for right Option going down in these
// scripts, 0 for it going up.
EventRecord modifierChange(std::uint16_t code, std::uint64_t flags) {
    return keyEvent(EventRecord::flagsChanged, code, false, flags);
}
EventRecord pointer(std::uint32_t type) {
    return keyEvent(type, 0);
}
// Works on a copy, so the event passed in stays unmarked. A marked event is expected to come back
// untouched during a hold, even when its key is F18.
EventRecord marked(EventRecord event) {
    event.userData = EventRecord::ownEventMarker;
    return event;
}

// One flat record serves all kinds of step, and play reads just the fields its kind needs. The
// others keep their defaults, so a field set for the wrong kind has no effect.
struct Step {
    enum Kind {
        send,
        direct,
        pointerAt,
        physical,
        keyHeld,
        wait,
        settle,
        fireTimers,
        disableTap,
        expectHeld,
        bind,
        showWheel,
    };
    // swallowed stands for an empty result, unchanged for an event equal to the one sent, and
    // passes for the same event with its flags replaced by Step::flags.
    enum Outcome { swallowed, passes, unchanged };

    Kind kind = send;
    EventRecord event;
    Outcome outcome = unchanged;
    std::uint64_t flags = 0;
    QPointF point;
    std::uint16_t code = 0;
    bool held = false;
    bool requested = false;
    double seconds = 0;
};

Step make(Step::Kind kind) {
    Step step;
    step.kind = kind;
    return step;
}
Step sent(const EventRecord& event, Step::Outcome outcome, std::uint64_t flags = 0) {
    Step step = make(Step::send);
    step.event = event;
    step.outcome = outcome;
    step.flags = flags;
    return step;
}
Step swallowed(const EventRecord& event) {
    return sent(event, Step::swallowed);
}
// The flags are the complete expected value and not bits to add. A click during a hold is
// therefore written with 0, which says that the virtual modifiers must be absent.
Step passes(const EventRecord& event, std::uint64_t flags) {
    return sent(event, Step::passes, flags);
}
Step passesUnchanged(const EventRecord& event) {
    return sent(event, Step::unchanged);
}
// Straight into the filter, as the system would hand it an event while the tap is turned off.
Step handledSwallowed(const EventRecord& event) {
    Step step = swallowed(event);
    step.kind = Step::direct;
    return step;
}
// Scripts use this to sit on either side of the 5 point limit. From the origin, (3, 4) is exactly
// 5 away and the double tap still counts, while (3, 4.1) is about 5.08 away and spoils it.
Step pointerAt(double x, double y) {
    Step step = make(Step::pointerAt);
    step.point = {x, y};
    return step;
}
// Sets the modifier state of the simulated input, which is separate from the flags inside an
// event. Scripts with a right-hand modifier as source set both to matching values, with this step
// first.
Step physical(std::uint64_t flags) {
    Step step = make(Step::physical);
    step.flags = flags;
    return step;
}
// The right Command script uses this while both Command keys are down, where letting go of the
// right one must end the hold although the shared Command flag stays set.
Step keyHeld(std::uint16_t code, bool held) {
    Step step = make(Step::keyHeld);
    step.code = code;
    step.held = held;
    return step;
}
Step wait(double seconds) {
    Step step = make(Step::wait);
    step.seconds = seconds;
    return step;
}
// The two values can differ: after Escape or a shortcut key the hyper key is still held, but the
// wheel is no longer requested, which is written held(true, false).
Step held(bool isHeld, bool requested) {
    Step step = make(Step::expectHeld);
    step.held = isHeld;
    step.requested = requested;
    return step;
}
Step bind(std::uint16_t code) {
    Step step = make(Step::bind);
    step.code = code;
    return step;
}

// Two taps of 0.1 s, 0.1 s apart: a double tap.
std::vector<Step> doubleTap() {
    // Ends right at the second key up without settling. That leaves a gap in which a script can
    // insert a key, a click or a held modifier before the replay gets to run.
    return {swallowed(down(KeyCode::f18)), wait(0.1), swallowed(up(KeyCode::f18)), wait(0.1),
            swallowed(down(KeyCode::f18)), wait(0.1), swallowed(up(KeyCode::f18))};
}

std::vector<Step> operator+(std::vector<Step> first, const std::vector<Step>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

using Posts = std::vector<std::pair<std::uint32_t, std::uint64_t>>;

struct Script {
    std::string name;
    HyperKeyConfiguration configuration;
    std::vector<Step> steps;
    // The flags of the synthetic modifier events posted at the session level, in order.
    std::vector<std::uint64_t> modifierPosts;
    // Type and flags of what was posted at the HID level.
    Posts hidPosts;
    // One text per call the world recorded, in order. A shortcut line gives the modifiers
    // physically held and the key code, so A with Shift held starts with shortcut [Shift] and ends
    // with 0.
    std::vector<std::string> calls;
    bool activeAtEnd = true;
    bool companionRecording = false;
};

HyperKeyConfiguration withSource(const HyperKeySource& source, bool includesShift = true) {
    HyperKeyConfiguration configuration;
    configuration.source = source;
    configuration.includesShift = includesShift;
    return configuration;
}

// Builds a new world for the script, so no key, timer or post carries over from another one. A
// failed expectation is recorded and the steps go on; a controller that is not active at the start
// ends this script alone, and the next one still runs.
void play(const Script& script) {
    SCOPED_TRACE(script.name);
    HyperKeyWorld world;
    world.controller->configure(script.configuration, true, script.companionRecording,
                                script.companionRecording);
    ASSERT_TRUE(world.controller->isActive()) << world.controller->status().toStdString();
    // Session posts made while configuring are not part of the script. The comparison later starts
    // at this index, and the call list is emptied for the same reason.
    const std::size_t postedBefore = world.posted(EventTap::Location::session).size();
    world.calls.clear();
    int index = 0;
    for (const Step& step : script.steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.kind) {
        case Step::send:
        case Step::direct: {
            const std::optional<EventRecord> result =
                step.kind == Step::send ? world.send(step.event)
                                        : world.controller->eventFilter().handle(step.event.type, step.event);
            switch (step.outcome) {
            case Step::swallowed:
                EXPECT_EQ(result, std::nullopt);
                break;
            case Step::unchanged:
                EXPECT_EQ(result, step.event);
                break;
            case Step::passes: {
                EventRecord expected = step.event;
                expected.flags = step.flags;
                EXPECT_EQ(result, expected);
                break;
            }
            }
            break;
        }
        case Step::pointerAt:
            SimulatedInputState::setPointerLocation(world.state(), step.point);
            break;
        case Step::physical:
            SimulatedInputState::setModifierFlags(world.state(), step.flags);
            break;
        case Step::keyHeld:
            SimulatedInputState::setKeyDown(world.state(), step.code, step.held);
            break;
        case Step::wait:
            world.now += step.seconds;
            break;
        case Step::settle:
            HyperKeyWorld::settle();
            break;
        case Step::fireTimers:
            // The size is read again on each pass, so a timer that is started by firing another is
            // reached as well. An index stays usable if the list grows meanwhile.
            for (std::size_t timer = 0; timer < world.timers.started().size(); ++timer) {
                world.timers.fire(timer);
            }
            break;
        case Step::disableTap:
            world.tap.disableTapsBySystem(EventTap::tapDisabledByTimeout);
            break;
        case Step::expectHeld:
            EXPECT_EQ(world.controller->isHeld(), step.held);
            EXPECT_EQ(world.controller->wheelRequested(), step.requested);
            break;
        case Step::bind:
            world.boundShortcuts.push_back(step.code);
            break;
        case Step::showWheel:
            world.wheelVisible = true;
            break;
        }
    }
    HyperKeyWorld::settle();
    const std::vector<EventRecord> session = world.posted(EventTap::Location::session);
    std::vector<std::uint64_t> modifierPosts;
    // The checks in the loop hold for session posts in general: a modifier change with the Command
    // key code and the own-event marker, whichever key is the source. Scripts therefore list
    // nothing but the flags.
    for (std::size_t i = postedBefore; i < session.size(); ++i) {
        EXPECT_EQ(session[i].type, EventRecord::flagsChanged);
        EXPECT_EQ(session[i].keyCode, KeyCode::command);
        EXPECT_EQ(session[i].userData, EventRecord::ownEventMarker);
        // For a hold with a key, two pointer moves and another key the list becomes hyper, 0,
        // hyper, 0: set by the first key, withdrawn by the first move, set by the next key and
        // cleared on release. The second move adds nothing because the flags are already
        // withdrawn.
        modifierPosts.push_back(session[i].flags);
    }
    EXPECT_EQ(modifierPosts, script.modifierPosts);
    Posts hidPosts;
    // Counted from the creation of the world, so a post made at this level while configuring would
    // fail the script too.
    for (const EventRecord& event : world.posted(EventTap::Location::hid)) {
        EXPECT_EQ(event.userData, EventRecord::ownEventMarker);
        hidPosts.emplace_back(event.type, event.flags);
    }
    EXPECT_EQ(hidPosts, script.hidPosts);
    EXPECT_EQ(world.calls, script.calls);
    EXPECT_EQ(world.controller->isActive(), script.activeAtEnd);
}

} // namespace

TEST(HyperKeyFilter, EventScripts) {
    const HyperKeyConfiguration capsLock;
    const Posts capsLockReplay{{EventRecord::systemDefined, 0xa}, {EventRecord::systemDefined, 0xb}};
    // Rows give name, configuration, steps, session flags, HID posts and calls, then optionally
    // the active state and the recording flag. Empty lists are checks as well: a script without
    // HID posts says that no replay may happen. The cancellation rows put one step between the
    // double tap and settle, which shows what stopped the replay.
    const Script scripts[] = {
        {"Caps Lock arriving as F18 is swallowed and starts a hold",
         capsLock,
         {swallowed(down(KeyCode::f18)), held(true, true), swallowed(down(KeyCode::f18, true)),
          swallowed(up(KeyCode::f18)), held(false, false),
          passesUnchanged(modifierChange(KeyCode::capsLock, 0x10000))},
         {0},
         {},
         {}},
        {"hyper + A leaves with the virtual flags added",
         capsLock,
         {swallowed(down(KeyCode::f18)), passes(down(KeyCode::a), hyper), held(true, false),
          passes(down(KeyCode::a, true), hyper), passes(up(KeyCode::a), hyper), swallowed(up(KeyCode::f18)),
          passesUnchanged(down(KeyCode::a))},
         {hyper, 0},
         {},
         {"cancel", "shortcut [] 键 0", "cancel", "shortcut repeat [] 键 0"}},
        {"without Shift the virtual flags leave it out",
         withSource(HyperKeySource::capsLock(), false),
         {swallowed(down(KeyCode::f18)), passes(down(KeyCode::a), EventFlags::hyperModifiersWithoutShift),
          swallowed(up(KeyCode::f18))},
         {EventFlags::hyperModifiersWithoutShift, 0},
         {},
         {"cancel", "shortcut [] 键 0"}},
        {"a bound hyper application shortcut swallows its key down, its repeats and its key up",
         capsLock,
         {bind(KeyCode::a), swallowed(down(KeyCode::f18)), physical(shift), swallowed(down(KeyCode::a)),
          swallowed(down(KeyCode::a, true)), swallowed(up(KeyCode::f18)), swallowed(up(KeyCode::a)),
          physical(0), passesUnchanged(down(KeyCode::a))},
         {shift},
         {},
         {"cancel", "shortcut [Shift] 键 0"}},
        {"arrows reach the wheel, also when the key is released first",
         capsLock,
         {swallowed(down(KeyCode::f18)), swallowed(down(KeyCode::leftArrow)),
          swallowed(down(KeyCode::leftArrow, true)), swallowed(up(KeyCode::leftArrow)),
          swallowed(down(KeyCode::rightArrow)), swallowed(up(KeyCode::f18)),
          swallowed(up(KeyCode::rightArrow)), passesUnchanged(up(KeyCode::rightArrow))},
         {0},
         {},
         {"arrow 123 down", "arrow 123 up", "arrow 124 down", "arrow 124 up"}},
        {"Escape withdraws the requested wheel and is swallowed up and down",
         capsLock,
         {swallowed(down(KeyCode::f18)), swallowed(down(KeyCode::escape)), held(true, false),
          swallowed(up(KeyCode::escape))},
         {},
         {},
         {"cancel"}},
        {"moving the pointer more than 5 points uses the hold",
         capsLock,
         {swallowed(down(KeyCode::f18)), wait(0.1), swallowed(up(KeyCode::f18)), wait(0.1),
          swallowed(down(KeyCode::f18)), pointerAt(3, 4.1), wait(0.1), swallowed(up(KeyCode::f18)),
          make(Step::settle)},
         {0, 0},
         {},
         {}},
        {"moving it exactly 5 points keeps the tap",
         capsLock,
         {swallowed(down(KeyCode::f18)), wait(0.1), swallowed(up(KeyCode::f18)), wait(0.1),
          swallowed(down(KeyCode::f18)), pointerAt(3, 4), wait(0.1), swallowed(up(KeyCode::f18)),
          make(Step::settle), make(Step::fireTimers)},
         {0, 0},
         capsLockReplay,
         {}},
        {"a double tap replays the key's own function",
         capsLock,
         doubleTap() + std::vector<Step>{make(Step::settle), make(Step::fireTimers)},
         {0, 0},
         capsLockReplay,
         {}},
        {"a double tap of a right-hand modifier replays its modifier change",
         withSource(HyperKeySource::rightOption()),
         {physical(0x80040), swallowed(modifierChange(KeyCode::rightOption, 0x80040)), wait(0.1), physical(0),
          swallowed(modifierChange(KeyCode::rightOption, 0)), wait(0.1), physical(0x80040),
          swallowed(modifierChange(KeyCode::rightOption, 0x80040)), wait(0.1), physical(0),
          swallowed(modifierChange(KeyCode::rightOption, 0)), make(Step::settle), make(Step::fireTimers)},
         {0, 0},
         {{EventRecord::flagsChanged, 0x80040}, {EventRecord::flagsChanged, 0}},
         {}},
        {"a key typed before the replay runs cancels it",
         capsLock,
         doubleTap() +
             std::vector<Step>{passesUnchanged(down(KeyCode::s)), make(Step::settle), make(Step::fireTimers)},
         {0, 0},
         {},
         {}},
        {"a click before the replay runs cancels it",
         capsLock,
         doubleTap() +
             std::vector<Step>{passesUnchanged(pointer(EventRecord::leftMouseDown)), make(Step::settle)},
         {0, 0},
         {},
         {}},
        {"a modifier held at the moment of the replay prevents it",
         capsLock,
         doubleTap() + std::vector<Step>{physical(shift), make(Step::settle)},
         {0, 0},
         {},
         {}},
        {"a tap-disabled notification quarantines the held key and stops the controller",
         capsLock,
         {swallowed(down(KeyCode::f18)), physical(shift), make(Step::disableTap),
          handledSwallowed(down(KeyCode::f18)), held(false, false), make(Step::settle)},
         {shift},
         {},
         {"cancel", "cancel"},
         false},
        {"own events pass unchanged while the key is held",
         capsLock,
         {swallowed(down(KeyCode::f18)),
          passesUnchanged(marked(keyEvent(EventRecord::keyDown, KeyCode::a, false, 0x42))),
          passesUnchanged(marked(modifierChange(KeyCode::f18, 0))), held(true, true),
          swallowed(up(KeyCode::f18))},
         {0},
         {},
         {}},
        {"a right Command source keeps a held left Command on other events",
         withSource(HyperKeySource::rightCommand()),
         {physical(0x100010), keyHeld(KeyCode::rightCommand, true),
          swallowed(modifierChange(KeyCode::rightCommand, 0x100010)), held(true, true),
          passes(down(KeyCode::a), hyper), physical(0x100010 | leftCommandBit),
          keyHeld(KeyCode::command, true),
          passes(modifierChange(KeyCode::command, 0x100018), hyper | EventFlags::command | leftCommandBit),
          held(true, false), passes(up(KeyCode::a), hyper | EventFlags::command | leftCommandBit),
          physical(0x100000 | leftCommandBit), keyHeld(KeyCode::rightCommand, false),
          swallowed(modifierChange(KeyCode::rightCommand, 0x100008)), held(false, false)},
         {hyper, EventFlags::command | leftCommandBit},
         {},
         {"cancel", "shortcut [] 键 0", "cancel"}},
        {"a click with no wheel on screen withdraws it",
         capsLock,
         {swallowed(down(KeyCode::f18)), passes(pointer(EventRecord::leftMouseDown), 0), held(true, false),
          passes(pointer(EventRecord::leftMouseUp), 0)},
         {},
         {},
         {"cancel"}},
        {"a click on the visible wheel keeps it",
         capsLock,
         {make(Step::showWheel), swallowed(down(KeyCode::f18)),
          passes(pointer(EventRecord::leftMouseDown), 0), held(true, true)},
         {},
         {},
         {}},
        {"pointer events withdraw the virtual modifiers until the next key",
         capsLock,
         {swallowed(down(KeyCode::f18)), passes(down(KeyCode::a), hyper),
          passes(pointer(EventRecord::mouseMoved), 0), passes(pointer(EventRecord::mouseMoved), 0),
          passes(down(KeyCode::s), hyper), swallowed(up(KeyCode::f18))},
         {hyper, 0, hyper, 0},
         {},
         {"cancel", "shortcut [] 键 0", "cancel", "shortcut [] 键 1"}},
        {"a companion recording gets the physical flags and no shortcut",
         capsLock,
         {swallowed(down(KeyCode::f18)), held(true, false), passes(down(KeyCode::a), 0),
          swallowed(up(KeyCode::f18))},
         {0, 0},
         {},
         {"cancel"},
         true,
         true},
    };
    for (const Script& script : scripts) {
        play(script);
    }
}
