/*
 * Checks the gesture that opens the wheel, steers it and ends it. A scenario is a list of events,
 * each a prepared call with the answer it must give, and run plays them in order on a new session.
 * Holding starts a wait, the wait ends in show, later steps answer update, and letting go answers
 * commit. Cancelling dismisses the wheel and then holds the session back until the keys are up.
 * WheelSelection is also tested by itself, as the rules for pointer, hovered tile and arrows can
 * be seen there without any timing.
 */
#include "keys/KeyCode.h"
#include "wheel/GestureSession.h"
#include "wheel/WheelSelection.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace corvelle;

namespace corvelle {
// GoogleTest finds this by argument-dependent lookup, which is why it stands in the namespace
// corvelle and not in the unnamed one.
void PrintTo(const GestureSession::Action& action, std::ostream* os) {
    // Indexed by the kind, so the order of these words has to follow the order of the enumeration.
    static const char* const kinds[] = {"update", "commit", "none", "show", "dismiss"};
    *os << kinds[action.kind];
    // An update or commit without a direction is a real answer, so it is printed as "(nothing)" to
    // tell it from the kinds that carry none.
    if (action.direction) {
        *os << '(' << action.direction->title().toStdString() << ')';
    } else if (action.kind == GestureSession::Action::update ||
               action.kind == GestureSession::Action::commit) {
        *os << "(nothing)";
    }
}
} // namespace corvelle

namespace {

using Action = GestureSession::Action;

constexpr double delay = 0.18;
constexpr double deadZone = 36;
const QPointF origin(500, 400);

// Positive dy means north here, as these points have y pointing up.
QPointF at(double dx, double dy) {
    return origin + QPointF(dx, dy);
}

const Action none{};
const Action show{Action::show};
const Action dismiss{Action::dismiss};
Action update(std::optional<Direction> direction) {
    return {Action::update, direction};
}
Action commit(std::optional<Direction> direction) {
    return {Action::commit, direction};
}

// One thing that happens to the session, with the answer it must give and whether it is tracking afterwards.
struct Event {
    std::string what;
    std::function<Action(GestureSession&)> run;
    Action expected;
    std::optional<bool> tracking;
};

struct StepOptions {
    std::optional<Direction> hovered = std::nullopt;
    bool cancelRegion = false;
    std::optional<bool> keysReleased = std::nullopt;
    // The leading colons reach the constants of this file; without them the name would mean the
    // member itself.
    double deadZone = ::deadZone;
    double delay = ::delay;
};

// Builds the input now and stores a copy in the closure, because the event runs later, when the
// arguments are gone. The values follow the member order of Input, so a change there has to be
// repeated here.
Event step(bool pressed, double time, QPointF point, Action expected, StepOptions options = {}) {
    GestureSession::Input input{pressed,
                                point,
                                time,
                                options.delay,
                                options.deadZone,
                                options.hovered,
                                options.cancelRegion,
                                options.keysReleased};
    return {(pressed ? "held at " : "up at ") + std::to_string(time),
            [input](GestureSession& s) { return s.update(input); }, expected, std::nullopt};
}
Event held(double time, QPointF point, Action expected, StepOptions options = {}) {
    return step(true, time, point, expected, options);
}
Event up(double time, QPointF point, Action expected, StepOptions options = {}) {
    return step(false, time, point, expected, options);
}
// The pointer matters even for a key press: it is the point from which later movement is measured
// before the pointer may take over again.
Event arrow(ArrowKey key, Action expected, QPointF pointer = origin, bool cancelOnOpposite = false) {
    return {"arrow " + std::to_string(key) + " down",
            [=](GestureSession& s) { return s.pressArrow(key, pointer, cancelOnOpposite); }, expected,
            std::nullopt};
}
Event opposite(ArrowKey key, Action expected, QPointF pointer = origin) {
    return arrow(key, expected, pointer, true);
}
// Releasing gives no answer of its own, so the closure returns an empty action to fit the common
// event form.
Event arrowUp(ArrowKey key) {
    return {"arrow " + std::to_string(key) + " up",
            [=](GestureSession& s) {
                s.releaseArrow(key);
                return Action{};
            },
            none, std::nullopt};
}
Event cancel(Action expected) {
    return {"cancel", [](GestureSession& s) { return s.cancel(); }, expected, std::nullopt};
}
// Adds a check of isTracking to a finished event, so it can wrap any of the builders above.
Event tracking(Event event, bool isTracking) {
    event.tracking = isTracking;
    return event;
}

// Shows the wheel for a hold that began at the origin at time 10.
std::vector<Event> shown() {
    return {held(10.0, origin, none), held(10.2, origin, show)};
}

struct Scenario {
    const char* name;
    std::vector<Event> events;
};

// Lets a scenario start from the shown wheel and list just what follows.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void run(const Scenario& scenario) {
    // Each scenario has its own session, so nothing carries over between them. Within one, a later
    // event depends on all earlier ones, so the first failure reported is the one to look at.
    GestureSession session;
    int index = 0;
    for (const Event& event : scenario.events) {
        SCOPED_TRACE(std::string(scenario.name) + ", event " + std::to_string(index++) + ": " + event.what);
        EXPECT_EQ(event.run(session), event.expected);
        if (event.tracking) {
            EXPECT_EQ(session.isTracking(), *event.tracking);
        }
    }
}

} // namespace

TEST(GestureSession, ShowsAfterTheActivationDelayAndNotBefore) {
    // In the first scenario the new hold at 11.0 must start its own wait: counted from 10.0, the
    // step at 11.1 would show the wheel. In the second, 10.29 - 10.11 need not be exactly 0.18 in
    // binary, yet it has to count as reached. With a delay of zero the first step still just
    // begins the hold. In the last, the step that shows the wheel carries no direction although
    // the pointer is far out; the next one does.
    const Scenario scenarios[] = {
        {"a hold shorter than the delay shows nothing",
         {tracking(held(10.0, origin, none), true), held(10.17, origin, none),
          tracking(up(10.179, origin, none), false), held(11.0, origin, none), held(11.1, origin, none)}},
        {"the delay is inclusive despite rounding",
         {held(10.11, origin, none), held(10.28, origin, none), held(10.29, origin, show)}},
        {"a delay of zero shows on the second step",
         {held(5.0, origin, none, {.delay = 0}), held(5.0, origin, show, {.delay = 0})}},
        {"waiting steps answer none wherever the pointer is",
         {held(10.0, origin, none), held(10.1, at(200, 0), none), held(10.2, at(200, 0), show),
          held(10.21, at(200, 0), update(Direction::east))}},
    };
    for (const Scenario& scenario : scenarios) {
        run(scenario);
    }
}

TEST(GestureSession, TheOriginIsWhereTheHoldBegan) {
    GestureSession session;
    session.update({.pressed = true, .point = QPointF(30, 40), .time = 1, .delay = delay});
    session.update({.pressed = true, .point = QPointF(30, 40), .time = 2, .delay = delay});
    // Seen from (30, 40), the pointer is 60 points to the right, which is east. Measured from (0,
    // 0) the same point would lie about 24 degrees above the horizontal and come out as
    // north-east, so the result depends on the recorded origin.
    session.update(
        {.pressed = true, .point = QPointF(90, 40), .time = 3, .delay = delay, .deadZone = deadZone});
    EXPECT_EQ(session.origin(), QPointF(30, 40));
    EXPECT_EQ(session.selection(), Direction::east);
}

TEST(GestureSession, ReleaseCommits) {
    // The release is itself a full step: its pointer, hovered tile and cancel region are evaluated
    // before the commit, so going back into the dead zone drops an earlier choice. The cancel
    // region beats a hovered tile, and a hovered tile beats the angle. In the last scenario the up
    // arrow is never released, yet right alone gives east and not north-east, because a new hold
    // forgets the held arrows.
    const Scenario scenarios[] = {
        {"with a selection",
         shown() + std::vector{held(10.3, at(100, 0), update(Direction::east)),
                               tracking(up(10.4, at(100, 0), commit(Direction::east)), false)}},
        {"the release step's own pointer decides",
         shown() + std::vector{held(10.3, at(100, 0), update(Direction::east)),
                               up(10.4, at(0, -100), commit(Direction::south))}},
        {"without a selection", shown() + std::vector{up(10.3, at(2, 2), commit(std::nullopt))}},
        {"inside the dead zone after steering",
         shown() + std::vector{held(10.3, at(100, 0), update(Direction::east)),
                               held(10.4, at(20, 0), update(std::nullopt)),
                               up(10.5, at(20, 0), commit(std::nullopt))}},
        {"in the cancel region, whatever is hovered",
         shown() + std::vector{held(10.3, at(100, 0), update(Direction::east)),
                               held(10.4, at(10, 0), update(std::nullopt),
                                    {.hovered = Direction::west, .cancelRegion = true}),
                               up(10.5, at(10, 0), commit(std::nullopt),
                                  {.hovered = Direction::west, .cancelRegion = true})}},
        {"the hovered tile wins over the angle",
         shown() +
             std::vector{up(10.3, at(100, 0), commit(Direction::north), {.hovered = Direction::north})}},
        {"a new hold starts with nothing of the last one",
         shown() + std::vector{arrow(ArrowKey::up, update(Direction::north)),
                               up(10.3, origin, commit(Direction::north)), held(20.0, at(300, 0), none),
                               held(20.2, at(300, 0), show),
                               arrow(ArrowKey::right, update(Direction::east), at(300, 0))}},
    };
    for (const Scenario& scenario : scenarios) {
        run(scenario);
    }
}

TEST(GestureSession, CancellationWaitsForTheKeysToBeReleased) {
    // After a cancel the session keeps tracking and answers none, or the keys still held would
    // open the wheel again at once. A keysReleased reading decides the end of that wait when there
    // is one, even against pressed; without one, pressed going false ends it. The dismiss answer
    // is given just when the wheel was visible. For a diagonal choice either of the two arrows
    // that make up its opposite is enough, so left dismisses north-east.
    const Scenario scenarios[] = {
        {"cancel while shown (Escape, right button, cancel key)",
         shown() + std::vector{tracking(cancel(dismiss), true), held(10.5, at(100, 0), none),
                               held(11.0, at(100, 0), none), up(11.1, origin, none, {.keysReleased = false}),
                               tracking(up(11.2, origin, none, {.keysReleased = true}), false),
                               held(12.0, origin, none), held(12.2, origin, show)}},
        {"without a released reading, letting go of the input ends it",
         shown() + std::vector{cancel(dismiss), tracking(up(10.5, origin, none), false)}},
        {"a released reading ends it even while pressed counts",
         shown() +
             std::vector{cancel(dismiss), tracking(held(10.5, origin, none, {.keysReleased = true}), false)}},
        {"cancel while waiting answers none and never shows",
         {held(10.0, origin, none), cancel(none), held(10.5, origin, none),
          tracking(held(11.0, origin, none), true), tracking(up(11.1, origin, none), false)}},
        {"cancel while idle blocks the next hold until a release",
         {tracking(cancel(none), true), held(1.0, origin, none), held(2.0, origin, none),
          tracking(up(2.1, origin, none), false)}},
        {"arrows are ignored once cancelled",
         shown() + std::vector{cancel(dismiss), arrow(ArrowKey::up, none)}},
        {"the opposite arrow of a pointer choice",
         shown() + std::vector{held(10.3, at(0, 100), update(Direction::north)),
                               tracking(opposite(ArrowKey::down, dismiss, at(0, 100)), true),
                               held(10.4, at(0, 100), none), held(11.0, at(0, 100), none),
                               tracking(up(11.1, origin, none), false)}},
        {"the same arrow without the opposite-direction mode steers",
         shown() + std::vector{held(10.3, at(0, 100), update(Direction::north)),
                               arrow(ArrowKey::down, update(Direction::south), at(0, 100))}},
        {"either arrow of a diagonal's opposite",
         shown() + std::vector{held(10.3, at(100, 100), update(Direction::northEast)),
                               opposite(ArrowKey::left, dismiss, at(100, 100))}},
    };
    for (const Scenario& scenario : scenarios) {
        run(scenario);
    }
}

TEST(GestureSession, ArrowKeys) {
    // Held arrows are added up, so up, down and left together give west. The later scenarios
    // concern the reverse candidate, the direction that an opposite press would cancel. Up and
    // right make it north-east. Pressing down gives east, but the candidate stays while arrows are
    // held, so after releasing up and right, adding left makes south-west and dismisses. Letting
    // go of all arrows, or moving the pointer to (0, 100), ends the candidate. In that last case
    // down still counts as held, so left gives south-west as an ordinary update.
    const Scenario scenarios[] = {
        {"arrows are not recorded before the wheel shows",
         {arrow(ArrowKey::up, none), held(10.0, origin, none), arrow(ArrowKey::up, none),
          held(10.2, origin, show), arrow(ArrowKey::right, update(Direction::east))}},
        {"two adjacent arrows give the diagonal",
         shown() + std::vector{arrow(ArrowKey::up, update(Direction::north)),
                               arrow(ArrowKey::right, update(Direction::northEast)),
                               up(10.3, origin, commit(Direction::northEast))}},
        {"opposite arrows cancel out, a third decides",
         shown() + std::vector{arrow(ArrowKey::up, update(Direction::north)),
                               arrow(ArrowKey::down, update(std::nullopt)),
                               arrow(ArrowKey::left, update(Direction::west)),
                               arrow(ArrowKey::right, update(std::nullopt))}},
        {"a released arrow no longer counts",
         shown() + std::vector{arrow(ArrowKey::up, update(Direction::north)), arrowUp(ArrowKey::up),
                               arrow(ArrowKey::left, update(Direction::west))}},
        {"releasing keeps the direction",
         shown() + std::vector{arrow(ArrowKey::down, update(Direction::south)), arrowUp(ArrowKey::down),
                               held(10.3, origin, update(Direction::south))}},
        {"held up and right, then down, does not cancel: its arrows are not all within south-west",
         shown() + std::vector{opposite(ArrowKey::up, update(Direction::north)),
                               opposite(ArrowKey::right, update(Direction::northEast)),
                               opposite(ArrowKey::down, update(Direction::east)), arrowUp(ArrowKey::up),
                               arrowUp(ArrowKey::right), opposite(ArrowKey::left, dismiss)}},
        {"the reverse candidate ends with the last held arrow",
         shown() + std::vector{opposite(ArrowKey::up, update(Direction::north)),
                               opposite(ArrowKey::right, update(Direction::northEast)),
                               opposite(ArrowKey::down, update(Direction::east)), arrowUp(ArrowKey::up),
                               arrowUp(ArrowKey::right), arrowUp(ArrowKey::down),
                               opposite(ArrowKey::down, update(Direction::south))}},
        {"the reverse candidate survives jitter",
         shown() + std::vector{opposite(ArrowKey::up, update(Direction::north)),
                               opposite(ArrowKey::right, update(Direction::northEast)),
                               opposite(ArrowKey::down, update(Direction::east)), arrowUp(ArrowKey::up),
                               arrowUp(ArrowKey::right), held(10.3, at(0, 5), update(Direction::east)),
                               opposite(ArrowKey::left, dismiss, at(0, 5))}},
        {"the reverse candidate ends when the pointer moves away",
         shown() + std::vector{opposite(ArrowKey::up, update(Direction::north)),
                               opposite(ArrowKey::right, update(Direction::northEast)),
                               opposite(ArrowKey::down, update(Direction::east)), arrowUp(ArrowKey::up),
                               arrowUp(ArrowKey::right), held(10.3, at(0, 100), update(Direction::north)),
                               opposite(ArrowKey::left, update(Direction::southWest), at(0, 100))}},
    };
    for (const Scenario& scenario : scenarios) {
        run(scenario);
    }
}

TEST(GestureSession, PointerSteeringAndKeyboardChoice) {
    // A dead zone of 3 is smaller than the six points needed to start steering, so the two limits
    // can be told apart.
    const StepOptions small{.deadZone = 3};
    // At 5.9 points the pointer is outside the small dead zone, yet neither it nor a hovered tile
    // counts until it has moved six. After that, four points are enough. Under a keyboard choice
    // the six points are measured from where the pointer was at the key press: (44, 44) is 5.7
    // from (40, 40), and the last two points are 5.9 from it though 8.3 from each other. Once the
    // pointer takes over, its direction is again measured from the origin, so (0, 6) falls in the
    // dead zone of 36 and gives nothing.
    const Scenario scenarios[] = {
        {"the pointer steers from six points on, and keeps steering",
         shown() +
             std::vector{
                 held(10.3, at(5.9, 0), update(std::nullopt), small),
                 held(10.31, at(0, 5.9), update(std::nullopt), {.hovered = Direction::north, .deadZone = 3}),
                 held(10.32, at(6, 0), update(Direction::east), small),
                 held(10.33, at(1, 0), update(std::nullopt), small),
                 held(10.34, at(1, 0), update(Direction::west), {.hovered = Direction::west, .deadZone = 3}),
                 held(10.35, at(0, -4), update(Direction::south), small)}},
        {"a keyboard choice survives jitter, hovering and the cancel region",
         shown() + std::vector{arrow(ArrowKey::right, update(Direction::east), at(40, 40)),
                               held(10.3, at(44, 44), update(Direction::east),
                                    {.hovered = Direction::west, .cancelRegion = true}),
                               held(10.4, at(45.9, 40), update(Direction::east)),
                               up(10.5, at(40, 34.1), commit(Direction::east))}},
        {"six points from the arrow's pointer, the pointer takes over",
         shown() + std::vector{arrow(ArrowKey::right, update(Direction::east), at(-40, 40)),
                               held(10.3, at(-40, 46), update(Direction::northWest))}},
        {"once the pointer leaves an arrow's choice, the dead zone applies again",
         shown() + std::vector{arrow(ArrowKey::right, update(Direction::east)),
                               held(10.3, at(0, 6), update(std::nullopt)),
                               held(10.4, at(0, 40), update(Direction::north))}},
    };
    for (const Scenario& scenario : scenarios) {
        run(scenario);
    }
}

TEST(WheelSelection, HeldArrowsAreSummed) {
    struct Case {
        std::vector<ArrowKey> pressed;
        std::optional<Direction> direction;
    };
    // Opposite arrows add up to nothing on their axis, so all four together leave no direction.
    // The order of pressing does not matter to the sum.
    const Case cases[] = {
        {{ArrowKey::up}, Direction::north},
        {{ArrowKey::right, ArrowKey::up}, Direction::northEast},
        {{ArrowKey::down, ArrowKey::right}, Direction::southEast},
        {{ArrowKey::left, ArrowKey::down}, Direction::southWest},
        {{ArrowKey::up, ArrowKey::left}, Direction::northWest},
        {{ArrowKey::left, ArrowKey::right}, std::nullopt},
        {{ArrowKey::up, ArrowKey::down, ArrowKey::left}, Direction::west},
        {{ArrowKey::up, ArrowKey::down, ArrowKey::left, ArrowKey::right}, std::nullopt},
    };
    for (const Case& c : cases) {
        WheelSelection selection(origin);
        std::optional<Direction> last;
        for (const ArrowKey key : c.pressed) {
            last = selection.press(key, origin, false);
        }
        // press returns the direction after the key, and direction must report the same value
        // afterwards.
        EXPECT_EQ(last, c.direction) << c.pressed.size() << " arrows";
        EXPECT_EQ(selection.direction(), c.direction);
    }
}

TEST(WheelSelection, DirectChoiceClearsHeldArrowsAndHoldsAgainstJitter) {
    WheelSelection selection(origin);
    selection.press(ArrowKey::up, origin, true);
    // Choosing directly records the pointer as well, so the jitter limit now counts from (100, 0).
    selection.select(Direction::east, at(100, 0));
    EXPECT_EQ(selection.direction(), Direction::east);
    // The move is about 4.2 points, under the limit of six, so neither the hovered tile nor the
    // cancel region changes the choice.
    EXPECT_EQ(selection.updatePointer(at(103, 3), deadZone, Direction::west, true), Direction::east);
    // The up arrow no longer counts, and no reverse candidate is left over.
    EXPECT_EQ(selection.press(ArrowKey::right, at(103, 3), true), Direction::east);
    // Far from the point of the last key press, the pointer decides again.
    EXPECT_EQ(selection.updatePointer(at(0, -100), deadZone, std::nullopt, false), Direction::south);
}

TEST(WheelSelection, OppositeCancelIsReportedUntilTheNextPressOrChoice) {
    WheelSelection selection(origin);
    selection.updatePointer(at(0, 100), deadZone, std::nullopt, false);
    // No direction can also mean that held arrows cancel each other out, so the flag checked next
    // is what marks a real cancel.
    EXPECT_EQ(selection.press(ArrowKey::down, at(0, 100), true), std::nullopt);
    EXPECT_TRUE(selection.cancelledByOpposite());
    EXPECT_EQ(selection.direction(), std::nullopt);
    // A direct choice clears the flag and also gives the next press a direction to oppose: north,
    // which down cancels once more.
    selection.select(Direction::north, origin);
    EXPECT_FALSE(selection.cancelledByOpposite());

    EXPECT_EQ(selection.press(ArrowKey::down, origin, true), std::nullopt);
    EXPECT_TRUE(selection.cancelledByOpposite());
    selection.release(ArrowKey::down);
    // The cancel left no direction behind, so left has nothing to oppose. It is taken as an
    // ordinary choice and resets the flag.
    EXPECT_EQ(selection.press(ArrowKey::left, origin, true), Direction::west);
    EXPECT_FALSE(selection.cancelledByOpposite());
}

TEST(ArrowKey, KeyCodes) {
    struct Case {
        std::uint16_t code;
        std::optional<ArrowKey> arrow;
    };
    // The last two codes are keys that are not arrows, which must give no value rather than a
    // wrong arrow.
    const Case cases[] = {{KeyCode::upArrow, ArrowKey::up},     {KeyCode::downArrow, ArrowKey::down},
                          {KeyCode::leftArrow, ArrowKey::left}, {KeyCode::rightArrow, ArrowKey::right},
                          {KeyCode::f1, std::nullopt},          {127, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(ArrowKey::fromKeyCode(c.code), c.arrow) << c.code;
    }
}
