#pragma once

namespace corvelle {

// How the member names of the analytics records are spelled: as the fields are named, in analytics.json, or
// in snake case, in the batch sent to the collector.
enum class AnalyticsKeyForm { file, wire };

} // namespace corvelle
