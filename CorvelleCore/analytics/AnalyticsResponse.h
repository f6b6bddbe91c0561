#pragma once

#include "analytics/AnalyticsReceipt.h"
#include "foundation/JsonForward.h"

#include <QByteArray>

#include <vector>

namespace corvelle {

// The collector's answer to an upload: the receipts of what it accepted, in its order.
struct AnalyticsResponse {
    std::vector<AnalyticsReceipt> accepted;

    bool operator==(const AnalyticsResponse&) const = default;

    // Throws DecodingError unless the document is an object whose "accepted" is an array of receipts.
    static AnalyticsResponse fromJson(const Json::Value& value);
    static AnalyticsResponse decode(const QByteArray& bytes);
};

} // namespace corvelle
