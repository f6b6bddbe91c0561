/*
 * Sends one GET to the update feed and judges it by the status alone; the body is discarded.
 */
#include "update/SilentUpdateQuery.h"

#include "BundleInfo.h"

#include <chrono>

namespace corvelle {

using namespace std::chrono_literals;

QString SilentUpdateQuery::userAgent(const BundleInfo& bundle) {
    return QStringLiteral("Corvelle/") + bundle.string(QStringLiteral("CFBundleShortVersionString"))
                                             .value_or(QStringLiteral("development"));
}

SilentUpdateQuery::SilentUpdateQuery(QString userAgent) : userAgent_(std::move(userAgent)) {}

QCoro::Task<> SilentUpdateQuery::check(QUrl url) {
    HttpRequest request("GET", std::move(url), 30s);
    request.headers = {{"Accept", "application/rss+xml, application/xml, text/xml"},
                       {"User-Agent", userAgent_.toUtf8()}};
    request.discardBody = true;
    request.redirects = 5;
    const HttpAnswer answer = co_await session_.send(std::move(request));
    // Every other status throws, even a 204 that counts as success in HTTP. A transport failure
    // throws from the awaited send and never gets here.
    if (answer.status != 200) {
        throw UpdateBadServerResponse();
    }
}

} // namespace corvelle
