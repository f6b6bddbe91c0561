#pragma once

#include <QString>

#include <optional>

namespace corvelle {

// RFC 3986 components read from the raw text; QUrl would lowercase the scheme and the host.
struct UriComponents {
    QString scheme;
    bool hasAuthority = false;
    bool hasUser = false;
    bool hasPassword = false;
    QString host;
    std::optional<int> port;
    QString rawPath;
    QString path;
    bool hasQuery = false;
    bool hasFragment = false;

    // No value when the text has no valid scheme, its port is not a number or a percent escape is broken.
    static std::optional<UriComponents> split(QStringView text);
};

} // namespace corvelle
