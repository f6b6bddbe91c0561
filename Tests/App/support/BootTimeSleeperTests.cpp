/*
 * Runs waits on the sleeper and checks when, how often and whether their callbacks run. sleep()
 * hands back a QObject that stands for the wait, so each test holds on to it while waitUntil turns
 * the event loop; destroying it cancels the wait.
 */
#include "support/BootTimeSleeper.h"

#include "EventLoopWait.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using namespace std::chrono_literals;

TEST(BootTimeSleeper, WakesOnceTheTimeHasPassedOnTheBootClockAcrossManyTimers) {
    test::ensureGuiApplication();
    BootTimeSleeper sleeper(5ms);
    const double start = BootTimeSleeper::now();
    std::optional<double> wokenAt;
    int wakes = 0;
    const std::unique_ptr<QObject> wait = sleeper.sleep(0.06, [&] {
        wokenAt = BootTimeSleeper::now();
        ++wakes;
    });
    EXPECT_FALSE(wokenAt) << "never from within the call";
    ASSERT_TRUE(test::waitUntil([&] { return wokenAt.has_value(); }));
    EXPECT_GE(*wokenAt - start, 0.06);
    // waitUntil stops at the first wake, so one more turn of the event loop is needed to expose a
    // second one.
    test::processPendingEvents();
    EXPECT_EQ(wakes, 1);
}

TEST(BootTimeSleeper, AWaitEndsWhenItIsDestroyedAndALongOneDoesNotEndEarly) {
    test::ensureGuiApplication();
    BootTimeSleeper sleeper;
    bool cancelledWoke = false;
    bool yearWoke = false;
    bool laterWoke = false;
    std::unique_ptr<QObject> cancelled = sleeper.sleep(0.01, [&] { cancelledWoke = true; });
    // 366 days: more milliseconds than one Qt timer takes.
    const std::unique_ptr<QObject> year = sleeper.sleep(366.0 * 86'400, [&] { yearWoke = true; });
    const std::unique_ptr<QObject> later = sleeper.sleep(0.05, [&] { laterWoke = true; });
    cancelled.reset();
    ASSERT_TRUE(test::waitUntil([&] { return laterWoke; }));
    EXPECT_FALSE(cancelledWoke);
    // 366 days are 31,622,400,000 ms, which do not fit a 32-bit int; a wrapped interval could fire
    // early and set this.
    EXPECT_FALSE(yearWoke);
}

TEST(BootTimeSleeper, ANegativeOrUnknownTimeWakesAtOnce) {
    test::ensureGuiApplication();
    BootTimeSleeper sleeper;
    int wakes = 0;
    const std::unique_ptr<QObject> negative = sleeper.sleep(-5, [&] { ++wakes; });
    const std::unique_ptr<QObject> unknown =
        sleeper.sleep(std::numeric_limits<double>::quiet_NaN(), [&] { ++wakes; });
    // NaN fails every ordered comparison, so a check such as "remaining <= 0" would not by itself
    // see that wait as over.
    EXPECT_TRUE(test::waitUntil([&] { return wakes == 2; }));
}

TEST(BootTimeSleeper, AWaitMayBeDestroyedByItsOwnCall) {
    test::ensureGuiApplication();
    BootTimeSleeper sleeper;
    std::unique_ptr<QObject> wait;
    bool woke = false;
    wait = sleeper.sleep(0, [&] {
        // Destroys the wait while its callback is still running. The next line still reads a
        // capture, so the callable has to outlive the wait.
        wait.reset();
        woke = true;
    });
    EXPECT_TRUE(test::waitUntil([&] { return woke; }));
    EXPECT_FALSE(wait);
}

} // namespace
} // namespace corvelle
