#pragma once

#include "Xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace corvelle::test {

// The body of a test executable's main: each process runs its own X server, so the tests can run in parallel;
// listing the tests needs none. `Application` is the Qt application class the tests need.
template <typename Application> int runTestsOnXvfb(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const Xvfb xvfb;
    if (!xvfb.isRunning()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    // Connected to the server for the whole run: it ends when its last client goes.
    char platform[] = "-platform";
    char xcb[] = "xcb";
    char* qtArgv[] = {argv[0], platform, xcb, nullptr};
    int qtArgc = 3;
    const Application application(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}

} // namespace corvelle::test
