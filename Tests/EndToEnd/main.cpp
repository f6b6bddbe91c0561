#include "Xvfb.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>

// Each process runs its own X server, so the tests can run in parallel; listing the tests needs none.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const corvelle::test::Xvfb xvfb;
    if (!xvfb.isRunning()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    // Connected to the server for the whole run: it ends when its last client goes.
    char platform[] = "-platform";
    char xcb[] = "xcb";
    char* qtArgv[] = {argv[0], platform, xcb, nullptr};
    int qtArgc = 3;
    const QGuiApplication application(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
