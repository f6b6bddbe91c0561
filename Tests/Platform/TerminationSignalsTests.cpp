#include "EventLoopWait.h"
#include "Linux/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace corvelle;

TEST(TerminationSignals, EachSignalReachesTheEventLoopOnce) {
    test::ensureGuiApplication();
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        const TerminationSignals signals([&calls] { ++calls; });
        ASSERT_TRUE(signals.isInstalled());

        ASSERT_EQ(::raise(number), 0);
        EXPECT_EQ(calls, 0) << "the handler itself calls nothing";
        EXPECT_TRUE(test::waitUntil([&calls] { return calls > 0; })) << number;
        test::processPendingEvents();
        EXPECT_EQ(calls, 1) << number;
    }
}

TEST(TerminationSignals, OnePerProcessAndDefaultsRestoredAfterwards) {
    test::ensureGuiApplication();
    {
        const TerminationSignals first([] {});
        ASSERT_TRUE(first.isInstalled());
        const TerminationSignals second([] {});
        EXPECT_FALSE(second.isInstalled());
    }
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        ASSERT_EQ(::sigaction(number, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << number;
    }
}
