#pragma once

#include "analytics/AnalyticsReceipt.h"
#include "analytics/AnalyticsReport.h"
#include "network/HttpClient.h"

#include <QCoroTask>
#include <QUrl>

#include <vector>

namespace corvelle {

// The collector answered, but not as it must: a wrong status, an oversized body, a redirect or a wrong
// identification.
class AnalyticsBadServerResponse : public HttpError {
public:
    AnalyticsBadServerResponse() : HttpError("the collector's answer was refused") {}
};

// Everything the analytics service sends to the collector goes through here. Both exchanges are awaited on
// the GUI thread and throw when they fail.
class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;

    // Succeeds only when the collector at the endpoint identifies itself.
    virtual QCoro::Task<> checkAvailability(QUrl endpoint) = 0;
    // Uploads the reports and gives the receipts that the collector returned, as it returned them.
    virtual QCoro::Task<std::vector<AnalyticsReceipt>> send(std::vector<AnalyticsReport> reports,
                                                            QUrl endpoint) = 0;
    // Abandons the exchanges in flight: each of them fails soon after, whatever the collector answers.
    virtual void cancel() = 0;
};

} // namespace corvelle
