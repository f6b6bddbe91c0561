#pragma once

#include <optional>

namespace corvelle::test {

// "--lease-holder DIRECTORY": holds a lease on the platform named by the environment, maps the keyboards,
// writes its watchdog's process identifier as a line to standard output and refreshes every 0.25 s, as the
// hyper key does, until standard input closes; then stops the lease. Answers the exit status when asked to
// run.
std::optional<int> runLeaseHolderIfRequested(int argc, char** argv);

} // namespace corvelle::test
