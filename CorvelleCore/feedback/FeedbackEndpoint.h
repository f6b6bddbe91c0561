#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvelle {

// The check of the feedback service's base address.
struct FeedbackEndpoint {
    FeedbackEndpoint() = delete;

    // The URL of an address that, trimmed of white space and line breaks, has a host, no user, password,
    // query or fragment (not even an empty one), a path that is empty or "/", and the scheme "https" exactly
    // as written. With allowLocalhost, "http" to "localhost", "127.0.0.1" or "::1" passes too. No value for
    // anything else; the program never allows localhost.
    static std::optional<QUrl> validated(const std::optional<QString>& text, bool allowLocalhost = false);
};

} // namespace corvelle
