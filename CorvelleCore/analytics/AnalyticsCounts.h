#pragma once

#include "analytics/AnalyticsAction.h"
#include "analytics/AnalyticsKeyForm.h"
#include "foundation/JsonForward.h"

#include <cstdint>

namespace corvelle {

// The counted actions of one report.
struct AnalyticsCounts {
    // A counter stops here instead of growing further.
    static constexpr std::int64_t maximum = 1'000'000;

    std::int64_t applicationOpens = 0;
    std::int64_t folderOpens = 0;
    std::int64_t websiteOpens = 0;
    std::int64_t hides = 0;

    // Raises the action's counter by one, up to the maximum; a larger value read from a file becomes the
    // maximum.
    void add(AnalyticsAction action);
    std::int64_t total() const;

    bool operator==(const AnalyticsCounts&) const = default;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsCounts fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
