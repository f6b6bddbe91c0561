#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>

#include <cstdint>

namespace corvelle {

// The collector's word that it holds this revision of a report.
struct AnalyticsReceipt {
    QString eventID;
    std::int64_t revision = 0;

    bool operator==(const AnalyticsReceipt&) const = default;

    // The keys are "event_id" and "revision" in either form: they are the collector's.
    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsReceipt fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
