/*
 * Runs the two exchanges with the collector through one shared helper, which passes on only an
 * answer with status 200 within the size limit. Both methods build a request with its own timeout
 * and limit, hand it to exchange() and decode the body that comes back. They share one client, so
 * cancel() ends a probe and an upload alike.
 */
#include "analytics/AnalyticsHTTPTransport.h"

#include "analytics/AnalyticsAvailability.h"
#include "analytics/AnalyticsBatch.h"
#include "analytics/AnalyticsResponse.h"
#include "foundation/Json.h"

#include <chrono>

namespace corvelle {

namespace {

using namespace std::chrono_literals;

constexpr char userAgent[] = "Corvelle-Analytics/1";
constexpr qint64 largestProbeAnswer = 1024;
constexpr qint64 largestUploadAnswer = 16383;

// The answer when the collector sent one with status 200 within the size.
QCoro::Task<HttpAnswer> exchange(HttpClient& session, HttpRequest request) {
    HttpAnswer answer;
    try {
        answer = co_await session.send(std::move(request));
    } catch (const BodyTooLargeError&) {
        // An oversized answer counts as a refusal by the collector; other client errors pass
        // through to the caller unchanged.
        throw AnalyticsBadServerResponse();
    }
    // A redirect ends here too: the client follows none.
    if (answer.status != 200) {
        throw AnalyticsBadServerResponse();
    }
    co_return answer;
}

} // namespace

QCoro::Task<> AnalyticsHTTPTransport::checkAvailability(QUrl endpoint) {
    HttpRequest request("GET", std::move(endpoint), 8s);
    request.headers = {{"Accept", "application/json"}, {"User-Agent", userAgent}};
    request.maximumBytes = largestProbeAnswer;
    const HttpAnswer answer = co_await exchange(session_, std::move(request));
    try {
        if (AnalyticsAvailability::decode(answer.body).identifiesCollector()) {
            co_return;
        }
    } catch (const DecodingError&) {
        // Not the identification document at all: refused like a wrong one.
    }
    // Reached by a body that decodes but identifies something else as well as by one that does not
    // decode.
    throw AnalyticsBadServerResponse();
}

QCoro::Task<std::vector<AnalyticsReceipt>> AnalyticsHTTPTransport::send(std::vector<AnalyticsReport> reports,
                                                                        QUrl endpoint) {
    HttpRequest request("POST", std::move(endpoint), 15s);
    request.headers = {{"Content-Type", "application/json"}, {"User-Agent", userAgent}};
    request.body = AnalyticsBatch{std::move(reports)}.encoded();
    request.maximumBytes = largestUploadAnswer;
    const HttpAnswer answer = co_await exchange(session_, std::move(request));
    // The receipts are handed on unchecked; comparing them with the reports sent is left to the
    // caller.
    co_return AnalyticsResponse::decode(answer.body).accepted;
}

void AnalyticsHTTPTransport::cancel() {
    session_.cancelAll();
}

} // namespace corvelle
