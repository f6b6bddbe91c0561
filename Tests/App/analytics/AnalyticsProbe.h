#pragma once

#include <optional>

namespace corvelle::test {

// "--analytics-probe FOLDER": starts the analytics service on FOLDER/analytics.json for the collector
// https://stats.example.com/v1/analytics, records one launch and prints {"notice": ..., "consentToken": bool,
// "exchanges": n} on standard output, n being the exchanges it began with a collector that never answers.
std::optional<int> runAnalyticsProbeIfRequested(int argc, char** argv);

} // namespace corvelle::test
