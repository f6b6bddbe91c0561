#pragma once

#include "analytics/AnalyticsTransport.h"
#include "network/HttpClient.h"

namespace corvelle {

// The collector's two exchanges over HTTPS, on a client of their own: no cookies, no cache, no redirect
// followed, and answers bounded before they are read. A refusal by the collector is thrown as
// AnalyticsBadServerResponse, an upload answer that does not decode as DecodingError, and a request that got
// no answer as the client's TransportError.
class AnalyticsHTTPTransport final : public AnalyticsTransport {
public:
    AnalyticsHTTPTransport() = default;

    QCoro::Task<> checkAvailability(QUrl endpoint) override;
    QCoro::Task<std::vector<AnalyticsReceipt>> send(std::vector<AnalyticsReport> reports,
                                                    QUrl endpoint) override;
    // The requests in flight fail as cancelled.
    void cancel() override;

private:
    HttpClient session_;
};

} // namespace corvelle
