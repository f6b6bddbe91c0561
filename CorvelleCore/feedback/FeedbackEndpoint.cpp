/*
 * Accepts or rejects a base address in two passes: first on its components as written, then by
 * strict QUrl parsing, whose result is returned.
 */
#include "feedback/FeedbackEndpoint.h"

#include "foundation/UriComponents.h"

namespace corvelle {

namespace {

bool isLocalhost(QStringView host) {
    // The splitter keeps an IPv6 literal in its brackets.
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        // "[::1]" has five characters, so three are kept from index 1, giving "::1".
        host = host.sliced(1, host.size() - 2);
    }
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1";
}

} // namespace

std::optional<QUrl> FeedbackEndpoint::validated(const std::optional<QString>& text, bool allowLocalhost) {
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    // The raw components decide; QUrl would lowercase the scheme first.
    const std::optional<UriComponents> parts = UriComponents::split(trimmed);
    if (!parts || !parts->hasAuthority || parts->host.isEmpty() || parts->hasUser || parts->hasPassword ||
        parts->hasQuery || parts->hasFragment || (!parts->path.isEmpty() && parts->path != u"/")) {
        return std::nullopt;
    }
    const bool secure = parts->scheme == u"https";
    if (!secure && !(allowLocalhost && parts->scheme == u"http" && isLocalhost(parts->host))) {
        return std::nullopt;
    }
    // Strict mode makes a malformed address invalid, where the default mode would try to repair
    // it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace corvelle
