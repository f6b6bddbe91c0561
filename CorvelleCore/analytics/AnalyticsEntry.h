#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "analytics/AnalyticsReport.h"
#include "foundation/JsonForward.h"

#include <cstdint>

namespace corvelle {

// A report in the ledger with the highest revision of it that the collector has acknowledged.
struct AnalyticsEntry {
    AnalyticsReport report;
    // 0 until the first acknowledgement; never above the report's revision.
    std::int64_t uploadedRevision = 0;

    bool operator==(const AnalyticsEntry&) const = default;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsEntry fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
