#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvelle {

// The address of the usage-analytics collector, as the bundle information names it.
struct AnalyticsEndpoint {
    AnalyticsEndpoint() = delete;

    // The URL only for an https address (the scheme in any case) with a host, without user, password, query
    // or fragment, whose path is exactly "/v1/analytics"; anything else could send reports somewhere
    // unintended.
    static std::optional<QUrl> validated(const QString& text);
};

} // namespace corvelle
