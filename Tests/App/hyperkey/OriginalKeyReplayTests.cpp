/*
 * Checks how the hyper key's original key is replayed: a press posted at once, then a release when
 * a one-shot timer fires. Replayer stands between the tests and the code, recording posted events,
 * supplying the physical modifier flags and handing out manual timers, so a test decides when the
 * hold ends. A pending release has three ways out: the timer, a cancel or second replay, and
 * destruction of the replayer. The last test runs the real timer on the Qt event loop instead.
 */
#include "QtPrinters.h"
#include "hyperkey/ManualTimers.h"
#include "hyperkey/OriginalKeyReplay.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace corvelle;

namespace {

// A replayer whose posted events and physical flags the test sees and sets.
struct Replayer {
    Replayer()
        : replay(
              [this](const EventRecord& event) {
                  // Recorded before the answer is given, so a refused event still shows up in the
                  // list.
                  posted.push_back(event);
                  return accepts;
              },
              [this] { return physical; }, timers.factory()) {}

    std::vector<EventRecord> posted;
    std::uint64_t physical = 0;
    bool accepts = true;
    test::ManualTimers timers;
    // Declared last, hence destroyed first: a release posted from its destructor still finds the
    // list, the flags and the timers alive.
    OriginalKeyReplay replay;
};

} // namespace

TEST(OriginalKeyReplay, HoldsForTheDurationWithinItsBounds) {
    struct Case {
        double duration;
        double hold;
    };
    // Finite durations are clamped to 0.02 to 0.18 s, so 0.5 becomes 0.18 and -1 becomes 0.02,
    // while 0.1 passes unchanged. NaN and both infinities take 0.05 instead, so negative infinity
    // does not end at the lower bound as -1 does.
    const Case cases[] = {
        {0.5, 0.18},
        {0.001, 0.02},
        {0.1, 0.1},
        {-1, 0.02},
        {std::numeric_limits<double>::quiet_NaN(), 0.05},
        {std::numeric_limits<double>::infinity(), 0.05},
        {-std::numeric_limits<double>::infinity(), 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Replayer replayer;
        ASSERT_TRUE(replayer.replay.replay(HyperKeySource::f18(), c.duration));
        ASSERT_EQ(replayer.posted.size(), 1u) << "the press goes out at once";
        ASSERT_EQ(replayer.timers.started().size(), 1u);
        // This is the delay asked of the timer factory; no time passes in this test.
        EXPECT_DOUBLE_EQ(replayer.timers.started()[0]->seconds, c.hold);
        ASSERT_TRUE(replayer.timers.fire(0));
        ASSERT_EQ(replayer.posted.size(), 2u);
        EXPECT_EQ(replayer.posted[1].type, EventRecord::keyUp);
    }
}

TEST(OriginalKeyReplay, EventsForEachKindOfSource) {
    constexpr std::uint64_t shift = EventFlags::shift;
    struct Case {
        HyperKeySource source;
        std::uint32_t type;
        std::uint16_t code;
        std::uint64_t downFlags;
        std::uint64_t upFlags;
        std::int16_t subtype;
        std::int64_t downData;
        std::int64_t upData;
        std::uint64_t releaseFlags;
    };
    // Each modifier key adds its own bits to the held Shift on the press and leaves plain Shift on
    // the release. Caps Lock is the exception: its release has bits of its own, 0xb, which are
    // also kept as releaseFlags so that they can be joined to whatever flags hold later.
    const Case cases[] = {
        {HyperKeySource::capsLock(), EventRecord::systemDefined, 0, shift | 0xa, shift | 0xb, 8, 0x40A00,
         0x40B00, 0xb},
        {HyperKeySource::rightCommand(), EventRecord::flagsChanged, KeyCode::rightCommand, shift | 0x100010,
         shift, 0, 0, 0, 0},
        {HyperKeySource::rightOption(), EventRecord::flagsChanged, KeyCode::rightOption, shift | 0x80040,
         shift, 0, 0, 0, 0},
        {HyperKeySource::rightControl(), EventRecord::flagsChanged, KeyCode::rightControl, shift | 0x42000,
         shift, 0, 0, 0, 0},
        {HyperKeySource::f18(), EventRecord::keyDown, KeyCode::f18, shift, shift, 0, 0, 0, 0},
        {HyperKeySource{KeyCode::f13, QStringLiteral("F13")}, EventRecord::keyDown, KeyCode::f13, shift,
         shift, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.label.toStdString());
        const std::optional<OriginalKeyReplay::Events> events = OriginalKeyReplay::events(c.source, shift);
        ASSERT_TRUE(events);
        // Ordinary keys change type between press and release. The other two kinds keep one type
        // for both, so there the direction shows in the flags, and for Caps Lock in the data too.
        const std::uint32_t upType = c.type == EventRecord::keyDown ? EventRecord::keyUp : c.type;
        EXPECT_EQ(events->down.type, c.type);
        EXPECT_EQ(events->up.type, upType);
        EXPECT_EQ(events->down.keyCode, c.code);
        EXPECT_EQ(events->up.keyCode, c.code);
        EXPECT_EQ(events->down.flags, c.downFlags);
        EXPECT_EQ(events->up.flags, c.upFlags);
        EXPECT_EQ(events->down.subtype, c.subtype);
        EXPECT_EQ(events->up.subtype, c.subtype);
        EXPECT_EQ(events->down.data, c.downData);
        EXPECT_EQ(events->up.data, c.upData);
        EXPECT_EQ(events->releaseFlags, c.releaseFlags);
        for (const EventRecord& event : {events->down, events->up}) {
            EXPECT_EQ(event.userData, EventRecord::ownEventMarker);
            EXPECT_FALSE(event.autorepeat);
        }
    }
    // Either half of a source can disqualify it: Space has a label but is not an allowed key, and
    // F18 is allowed but has no label here.
    EXPECT_FALSE(OriginalKeyReplay::events(HyperKeySource{KeyCode::space, QStringLiteral("Space")}, 0));
    EXPECT_FALSE(OriginalKeyReplay::events(HyperKeySource{KeyCode::f18, QString()}, 0));
}

TEST(OriginalKeyReplay, TheReleaseCarriesTheFlagsOfItsMoment) {
    Replayer replayer;
    replayer.physical = EventFlags::shift;
    ASSERT_TRUE(replayer.replay.replay(HyperKeySource::capsLock(), 0.1));
    EXPECT_EQ(replayer.posted[0].flags, EventFlags::shift | 0xa);
    // Shift is swapped for Command during the hold. The release must read the flags again and add
    // 0xb to them; reusing the flags prepared at the press would bring Shift back.
    replayer.physical = EventFlags::command;
    ASSERT_TRUE(replayer.timers.fire(0));
    ASSERT_EQ(replayer.posted.size(), 2u);
    EXPECT_EQ(replayer.posted[1].flags, EventFlags::command | 0xb);
    EXPECT_EQ(replayer.posted[1].data, 0x40B00);
    // Equality is allowed because both events may fall on the same clock reading.
    EXPECT_GE(replayer.posted[1].timestamp, replayer.posted[0].timestamp);
}

TEST(OriginalKeyReplay, ASecondReplayReleasesTheFirstKeyFirst) {
    Replayer replayer;
    ASSERT_TRUE(replayer.replay.replay(HyperKeySource::rightOption(), 0.1));
    ASSERT_TRUE(replayer.replay.replay(HyperKeySource::f18(), 0.1));
    // Three events from two replays: the press of Right Option, its early release, then the press
    // of F18. Without the release in between, Option would stay down while F18 is pressed.
    ASSERT_EQ(replayer.posted.size(), 3u);
    EXPECT_EQ(replayer.posted[0].keyCode, KeyCode::rightOption);
    EXPECT_EQ(replayer.posted[0].flags, 0x80040u);
    EXPECT_EQ(replayer.posted[1].keyCode, KeyCode::rightOption);
    EXPECT_EQ(replayer.posted[1].flags, 0u) << "the release of the first";
    EXPECT_EQ(replayer.posted[2].keyCode, KeyCode::f18);
    EXPECT_EQ(replayer.posted[2].type, EventRecord::keyDown);

    EXPECT_FALSE(replayer.timers.fire(0)) << "the first release task was cancelled";
    ASSERT_TRUE(replayer.timers.fire(1));
    ASSERT_EQ(replayer.posted.size(), 4u);
    EXPECT_EQ(replayer.posted[3].type, EventRecord::keyUp);
}

TEST(OriginalKeyReplay, CancelPostsOnlyWhatIsPending) {
    Replayer replayer;
    // With no key held there is nothing to release, so a cancel must not invent a key-up.
    replayer.replay.cancel();
    EXPECT_TRUE(replayer.posted.empty());

    ASSERT_TRUE(replayer.replay.replay(HyperKeySource::f18(), 0.1));
    replayer.replay.cancel();
    ASSERT_EQ(replayer.posted.size(), 2u);
    EXPECT_EQ(replayer.posted[1].type, EventRecord::keyUp);
    // The release has already gone out, so neither a second cancel nor the old timer may post it
    // again.
    replayer.replay.cancel();
    EXPECT_FALSE(replayer.timers.fire(0));
    EXPECT_EQ(replayer.posted.size(), 2u);
}

TEST(OriginalKeyReplay, AnInvalidSourcePostsNothing) {
    Replayer replayer;
    EXPECT_FALSE(replayer.replay.replay(HyperKeySource{KeyCode::escape, QStringLiteral("Esc")}, 0.1));
    // F18 is a valid key, so it is the label of 25 characters that gets this source refused.
    EXPECT_FALSE(replayer.replay.replay(HyperKeySource{KeyCode::f18, QString(25, u'x')}, 0.1));
    EXPECT_TRUE(replayer.posted.empty());
    EXPECT_TRUE(replayer.timers.started().empty());
}

TEST(OriginalKeyReplay, APressThePlatformRefusesSchedulesNoRelease) {
    Replayer replayer;
    replayer.accepts = false;
    EXPECT_FALSE(replayer.replay.replay(HyperKeySource::f18(), 0.1));
    EXPECT_TRUE(replayer.timers.started().empty());
    // A key that never went down needs no release, so the cancel finds nothing pending.
    replayer.replay.cancel();
    EXPECT_EQ(replayer.posted.size(), 1u) << "only the refused press was tried";
}

TEST(OriginalKeyReplay, GoingAwayReleasesAPendingKey) {
    std::vector<EventRecord> posted;
    test::ManualTimers timers;
    {
        // The list and timers live outside this block, so the release posted by the destructor can
        // be inspected after the replayer is gone.
        OriginalKeyReplay replay(
            [&](const EventRecord& event) {
                posted.push_back(event);
                return true;
            },
            [] { return 0; }, timers.factory());
        ASSERT_TRUE(replay.replay(HyperKeySource::f19(), 0.1));
    }
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].type, EventRecord::keyUp);
}

// Each timer adds a different amount, so the sum tells which ones ran: 1 for the kept one, 10 for
// the one that destroys itself, and 100 for the dropped one, which must not appear.
TEST(OneShotTimer, RunsOnceAfterItsDelayAndNotOnceDestroyed) {
    int ran = 0;
    auto kept = OneShotTimer::start(0.01, [&] { ++ran; });
    auto dropped = OneShotTimer::start(0.01, [&] { ran += 100; });
    dropped.reset();
    std::unique_ptr<OneShotTimer> selfDestroying;
    selfDestroying = OneShotTimer::start(0, [&] {
        // The action destroys its own timer and then goes on using its captures, so the timer has
        // to keep the running action alive until it returns.
        selfDestroying.reset();
        ran += 10;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran >= 11; }, 10000));
    // Extra time for a second run or the dropped timer to show; either would move the sum away
    // from 11.
    QTest::qWait(50);
    EXPECT_EQ(ran, 11);
}
