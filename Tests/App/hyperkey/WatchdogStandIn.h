#pragma once

#include "hyperkey/HyperKeyMappingLease.h"

#include <vector>

namespace corvelle::test {

// Launches no process: answers the lease's wait with a ready frame at once and keeps the channel open, so
// that the real lease runs without a watchdog. Tests that are not about the watchdog use it.
class WatchdogStandIn {
public:
    WatchdogStandIn() = default;
    ~WatchdogStandIn();
    WatchdogStandIn(const WatchdogStandIn&) = delete;
    WatchdogStandIn& operator=(const WatchdogStandIn&) = delete;

    HyperKeyMappingLease::WatchdogLauncher launcher();
    int launches() const { return static_cast<int>(channels_.size()); }

private:
    std::vector<int> channels_;
};

} // namespace corvelle::test
