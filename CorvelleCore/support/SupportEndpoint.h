#pragma once

#include <QString>

namespace corvelle {

// Where the sponsor catalog and its payment images are fetched: an HTTPS host and port.
struct SupportEndpoint {
    QString host;
    int port = 443;

    // The product's web host on 443.
    static SupportEndpoint product();

    // https://<host>[:<port>]/support/v1/catalog.json, the port written only when it is not 443.
    QString catalogURL() const;

    bool operator==(const SupportEndpoint&) const = default;
};

} // namespace corvelle
