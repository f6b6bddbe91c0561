#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "analytics/AnalyticsReport.h"
#include "foundation/JsonForward.h"

#include <QByteArray>

#include <vector>

namespace corvelle {

// The body of an upload to the collector.
struct AnalyticsBatch {
    std::vector<AnalyticsReport> reports;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    // The compact wire form, every member name in snake case.
    QByteArray encoded() const;
};

} // namespace corvelle
