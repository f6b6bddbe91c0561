#include "analytics/AnalyticsEndpoint.h"

#include "foundation/UriComponents.h"

namespace corvelle {

std::optional<QUrl> AnalyticsEndpoint::validated(const QString& text) {
    // The raw components decide; QUrl would decode the path first. The scheme is compared in lower case, as
    // schemes are case-insensitive.
    const std::optional<UriComponents> parts = UriComponents::split(text);
    if (!parts || parts->scheme.toLower() != u"https" || !parts->hasAuthority || parts->host.isEmpty() ||
        parts->hasUser || parts->hasPassword || parts->hasQuery || parts->hasFragment ||
        parts->rawPath != u"/v1/analytics") {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace corvelle
