/*
 * Plays scripted sequences of presses, releases, keys and wheel calls on a HyperKeySession and
 * checks its answers and readable state. Each case holds a configuration and a script, which small
 * builder functions assemble from steps. The runner creates one session per case and feeds it all
 * the parts in order, so state carries over from part to part and the grouping is only for
 * reading. Time is an argument of the session's calls, so the scripts use made-up seconds and
 * never wait. The first test covers tap timing, the second the keys pressed during a hold.
 */
#include "hyperkey/HyperKeySession.h"

#include "keys/KeyCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace corvelle;

namespace {

using Action = HyperKeySession::KeyAction;

// What keyDown() is told besides the key code. The tests fill these fields by position, as in
// {false, true, KeyCode::q, false}, so reordering them would silently change the meaning of cases.
struct KeyContext {
    bool repeat = false;
    bool wheelVisible = false;
    std::optional<std::uint16_t> cancelKey;
    bool recording = false;
};

// Each of these differs from the default context in one field.
const KeyContext repeated{true, false, std::nullopt, false};
const KeyContext visible{false, true, std::nullopt, false};
const KeyContext whileRecording{false, false, std::nullopt, true};

// Compared with isHeld(), wheelRequested() and used(), in this order. The third value can outlive
// the hold: a press with a mouse button down still reads {false, false, true} after its release.
struct State {
    bool held;
    bool requested;
    bool used;
};

// One call on the session with what it must answer, or a look at its readable state.
struct Step {
    // The enumerators are scoped to Step, so Step::press names a kind while a plain press(...) in
    // a script calls the builder below.
    enum Kind { press, release, key, cancelWheel, usedWheel, interrupt, reset, state };
    explicit Step(Kind what) : kind(what) {}

    // Decides which of the following fields run() reads; the others keep their defaults and are
    // ignored.
    Kind kind;
    double time = 0;
    bool mouseButtonDown = false;
    ShortcutModifiers modifiers;
    bool recording = false;
    // The answer expected from release().
    bool replay = false;
    std::uint16_t code = 0;
    KeyContext context;
    // The answer expected from keyDown().
    Action action = Action::ordinary;
    State expected{};
};

// A press has no expected answer of its own. Its effect shows in a later state step or in what the
// release answers.
Step press(double time, bool mouseButtonDown = false, ShortcutModifiers modifiers = {},
           bool recording = false) {
    Step step(Step::press);
    step.time = time;
    step.mouseButtonDown = mouseButtonDown;
    step.modifiers = modifiers;
    step.recording = recording;
    return step;
}

// The expected answer has no default, so a script must say for each release whether the original
// key is replayed.
Step release(double time, bool replay) {
    Step step(Step::release);
    step.time = time;
    step.replay = replay;
    return step;
}

// Without a context the key counts as a first press, with no visible wheel, no cancel key and no
// recording.
Step key(std::uint16_t code, Action action, KeyContext context = {}) {
    Step step(Step::key);
    step.code = code;
    step.action = action;
    step.context = context;
    return step;
}

// For the kinds that need no further values: cancelWheel, usedWheel, interrupt and reset.
Step call(Step::Kind kind) {
    return Step(kind);
}

Step state(bool held, bool requested, bool used) {
    Step step(Step::state);
    step.expected = {held, requested, used};
    return step;
}

// A tap of 0.1 s that must answer replay.
std::vector<Step> tap(double at, bool replay) {
    // Because the release comes 0.1 s after the press, taps at 10.00 and 10.20 have releases at
    // 10.10 and 10.30, which is 0.20 s apart.
    return {press(at), release(at + 0.1, replay)};
}

struct Case {
    std::string name;
    HyperKeyConfiguration configuration;
    // A part may end in the middle of a hold: in the Shift case the press is in one part and its
    // release in the next.
    std::vector<std::vector<Step>> parts;
};

// Sets the three options that the cases vary and leaves the rest of the configuration at its
// defaults.
HyperKeyConfiguration configured(bool enabled, bool doubleTap, HyperWheelTrigger trigger) {
    HyperKeyConfiguration configuration;
    configuration.enabled = enabled;
    configuration.doubleTapOriginalKey = doubleTap;
    configuration.wheelTrigger = trigger;
    return configuration;
}

// With this trigger the press itself requests the wheel, so the state right after it is {true,
// true, false}.
const HyperKeyConfiguration standard = configured(true, true, HyperWheelTrigger::key);
// With this trigger a press alone leaves {true, false, false}, and Space during the hold makes the
// request.
const HyperKeyConfiguration withSpace = configured(true, true, HyperWheelTrigger::keyAndSpace);

void run(const Case& c) {
    SCOPED_TRACE(c.name);
    HyperKeySession session(c.configuration);
    // Counts on across the parts, so a reported step number is the position in the whole script,
    // starting at 0.
    int index = 0;
    for (const std::vector<Step>& part : c.parts) {
        for (const Step& step : part) {
            SCOPED_TRACE("step " + std::to_string(index++));
            switch (step.kind) {
            case Step::press:
                session.press(step.time, step.mouseButtonDown, step.modifiers, step.recording);
                break;
            case Step::release:
                EXPECT_EQ(session.release(step.time), step.replay);
                break;
            case Step::key:
                EXPECT_EQ(session.keyDown(step.code, step.context.repeat, step.context.wheelVisible,
                                          step.context.cancelKey, step.context.recording),
                          step.action);
                break;
            case Step::cancelWheel:
                session.cancelWheel();
                break;
            case Step::usedWheel:
                session.usedWheel();
                break;
            case Step::interrupt:
                session.interruptTapSequence();
                break;
            case Step::reset:
                session.reset();
                // Reset must clear only the running state; losing the configuration here would
                // change the answers of the steps that follow.
                EXPECT_EQ(session.configuration(), c.configuration);
                break;
            case Step::state:
                EXPECT_EQ(session.isHeld(), step.expected.held);
                EXPECT_EQ(session.wheelRequested(), step.expected.requested);
                EXPECT_EQ(session.used(), step.expected.used);
                break;
            }
        }
    }
}

} // namespace

// The cases fix both limits from either side: a hold of 0.18 s is a tap and 0.19 s is not, and
// releases 0.35 s apart make a double tap while 0.36 s do not. The gap runs from release to
// release, so a press at 10.36 after a release at 10.10 is still too slow when it ends at 10.46.
TEST(HyperKeySession, TapsAndDoubleTaps) {
    // A replay uses up the sequence: after releases at 10.10 and 10.40, the one at 10.60 counts as
    // a first tap and only 10.80 replays. In the repeat case the hold runs from the first press,
    // 10.00 to 10.25, and so is no tap, although 0.15 s from the second press would be. A failed
    // tap also drops the earlier one: after the release stamped 10.19, the tap ending at 10.40
    // does not replay, though it is only 0.30 s after 10.10.
    const Case cases[] = {
        {"two quick taps replay, a third starts a new sequence",
         standard,
         {{press(10.00), state(true, true, false), release(10.10, false), state(false, false, false)},
          {press(10.30), release(10.40, true)},
          tap(10.50, false),
          tap(10.70, true)}},
        {"a hold of exactly 0.18 s is a tap and 0.35 s between releases is a double tap",
         standard,
         {{press(10.10), release(10.28, false), press(10.50), release(10.63, true)}}},
        {"a hold of 0.19 s is no tap and forgets the earlier one",
         standard,
         {tap(10.00, false), {press(10.20), release(10.39, false)}, tap(10.45, false), tap(10.65, true)}},
        {"0.36 s between releases is too slow, but the later tap starts a new sequence",
         standard,
         {tap(10.00, false), {press(10.36), release(10.46, false)}, tap(10.50, true)}},
        {"a repeat of the held key does not restart the hold",
         standard,
         {{press(10.00), press(10.10), release(10.25, false)}, tap(10.30, false), tap(10.50, true)}},
        {"a release stamped before the press is no tap",
         standard,
         {tap(10.00, false), {press(10.20), release(10.19, false)}, tap(10.30, false)}},
        {"without double tap nothing is replayed",
         configured(true, false, HyperWheelTrigger::key),
         {tap(10.00, false), tap(10.20, false), tap(10.40, false)}},
        {"a disabled configuration replays nothing",
         configured(false, true, HyperWheelTrigger::key),
         {tap(10.00, false), tap(10.20, false)}},
        {"a press with a mouse button down is used and no tap",
         standard,
         {tap(10.00, false),
          {press(10.20, true), state(true, false, true), release(10.25, false), state(false, false, true)},
          tap(10.40, false),
          tap(10.60, true)}},
        {"a press with Shift held is used and no tap",
         standard,
         {tap(10.00, false),
          {press(10.20, false, ShortcutModifiers::shift()), state(true, false, true)},
          {release(10.25, false)},
          tap(10.40, false)}},
        {"a press while recording is used",
         standard,
         {{press(10.00, false, {}, true), state(true, false, true), release(10.05, false)},
          tap(10.20, false)}},
        {"interrupting the sequence forgets the first tap",
         standard,
         {tap(10.00, false), {call(Step::interrupt)}, tap(10.20, false), tap(10.40, true)}},
        {"reset keeps the configuration and forgets the tap",
         standard,
         {tap(10.00, false),
          {call(Step::reset), state(false, false, false)},
          tap(10.20, false),
          tap(10.40, true)}},
        {"a hold that steered the wheel is no tap",
         standard,
         {tap(10.00, false),
          {press(10.20), call(Step::usedWheel), state(true, true, true), release(10.25, false)},
          tap(10.40, false)}},
        {"calls on a released session change nothing",
         standard,
         {tap(10.00, false),
          {key(KeyCode::a, Action::ordinary), key(KeyCode::leftArrow, Action::ordinary, visible),
           release(10.15, false), state(false, false, false)},
          tap(10.20, true)}},
    };
    // run() builds a new session for each case, so the times may start at 10.00 again and the
    // order of the cases does not matter.
    for (const Case& c : cases) {
        run(c);
    }
}

// Wherever the state is read after a key, the hold is marked used, even if the key was consumed
// without effect. That is why a short hold with a companion key does not count as a tap.
TEST(HyperKeySession, KeysWhileHeld) {
    // Recording takes precedence: Escape on a visible wheel is normally consumed, but is a
    // shortcut while recording. Otherwise Escape is consumed and an arrow steers when the wheel is
    // either requested or visible. With keyAndSpace, Space is consumed even when it can no longer
    // request anything: after A the state stays {true, false, true}, and only a new press, such as
    // the one at 11.00, allows a request again.
    const Case cases[] = {
        {"a companion key withdraws the wheel and is a shortcut",
         standard,
         {{press(10.00), key(KeyCode::a, Action::shortcut), state(true, false, true), release(10.05, false)},
          tap(10.20, false)}},
        {"Space under the trigger key is an ordinary companion",
         standard,
         {{press(10.00), key(KeyCode::space, Action::shortcut), state(true, false, true)}}},
        {"Space requests the wheel once per hold under the trigger key and Space",
         withSpace,
         {{press(10.00), state(true, false, false), key(KeyCode::space, Action::consume),
           state(true, true, true), key(KeyCode::space, Action::consume), state(true, true, true),
           key(KeyCode::space, Action::consume, repeated), state(true, true, true)}}},
        {"a repeated Space requests nothing",
         withSpace,
         {{press(10.00), key(KeyCode::space, Action::consume, repeated), state(true, false, true)}}},
        {"after a companion key Space no longer requests the wheel",
         withSpace,
         {{press(10.00), key(KeyCode::a, Action::shortcut), key(KeyCode::space, Action::consume),
           state(true, false, true)}}},
        {"a withdrawn request does not come back with Space",
         withSpace,
         {{press(10.00), key(KeyCode::space, Action::consume), call(Step::cancelWheel),
           state(true, false, true), key(KeyCode::space, Action::consume), state(true, false, true)}}},
        {"the next hold may request again",
         withSpace,
         {{press(10.00), key(KeyCode::a, Action::shortcut), release(10.30, false), press(11.00),
           key(KeyCode::space, Action::consume), state(true, true, true)}}},
        {"Escape without a wheel is a shortcut",
         withSpace,
         {{press(10.00), key(KeyCode::escape, Action::shortcut), state(true, false, true)}}},
        {"Escape withdraws a requested wheel",
         standard,
         {{press(10.00), key(KeyCode::escape, Action::consume), state(true, false, true)}}},
        {"Escape on a visible wheel is consumed",
         withSpace,
         {{press(10.00), key(KeyCode::escape, Action::consume, visible), state(true, false, true)}}},
        {"the cancel key on a visible wheel is consumed",
         standard,
         {{press(10.00), key(KeyCode::q, Action::consume, {false, true, KeyCode::q, false}),
           state(true, false, true)}}},
        {"the cancel key before the wheel shows is a shortcut",
         standard,
         {{press(10.00), key(KeyCode::q, Action::shortcut, {false, false, KeyCode::q, false}),
           state(true, false, true)}}},
        {"an arrow steers a requested wheel and keeps the request",
         standard,
         {{press(10.00), key(KeyCode::leftArrow, Action::wheel),
           key(KeyCode::upArrow, Action::wheel, repeated), state(true, true, true)}}},
        {"an arrow steers a visible wheel",
         withSpace,
         {{press(10.00), key(KeyCode::leftArrow, Action::wheel, visible), state(true, false, true)}}},
        {"an arrow after the request was withdrawn is a shortcut",
         standard,
         {{press(10.00), call(Step::cancelWheel), key(KeyCode::leftArrow, Action::shortcut)}}},
        {"while recording every key is a shortcut",
         standard,
         {{press(10.00), key(KeyCode::leftArrow, Action::shortcut, whileRecording),
           key(KeyCode::escape, Action::shortcut, {false, true, std::nullopt, true})}}},
        {"while recording Space requests nothing",
         withSpace,
         {{press(10.00), key(KeyCode::space, Action::shortcut, whileRecording), state(true, false, true)}}},
    };
    for (const Case& c : cases) {
        run(c);
    }
}
