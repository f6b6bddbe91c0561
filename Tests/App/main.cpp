#include "analytics/AnalyticsProbe.h"
#include "hyperkey/HyperKeyWatchdog.h"
#include "hyperkey/LeaseHolder.h"
#include "preferences/LoginItemProbe.h"
#include "store/StoreWorld.h"

#include <QApplication>

#include <gtest/gtest.h>

// Like the program's own entry, this executable is its own watchdog; it can also hold a lease for a test or
// run a store, the analytics service or the login switch as another user.
int main(int argc, char** argv) {
    if (corvelle::HyperKeyWatchdog::runIfRequested(argc, argv)) {
        return 0;
    }
    if (const std::optional<int> status = corvelle::test::runLeaseHolderIfRequested(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = corvelle::test::runStoreProbeIfRequested(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = corvelle::test::runAnalyticsProbeIfRequested(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = corvelle::test::runLoginItemProbeIfRequested(argc, argv)) {
        return *status;
    }
    // Widgets, timers and queued calls need an application object; the watchdog above never gets one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
