#pragma once

#include "network/HttpClient.h"
#include "support/SupportEndpoint.h"
#include "support/SupportTransport.h"

namespace corvelle {

// The support service's HTTPS client for one endpoint. It asks only for the endpoint's catalog address and
// approved payment image addresses, follows no redirect, keeps no cookies or cache, gives up after 12 s
// without progress and refuses a body over its ceiling, by its declared length before reading it.
class SupportHTTPTransport final : public SupportTransport {
public:
    static constexpr std::chrono::seconds timeout{12};

    explicit SupportHTTPTransport(SupportEndpoint endpoint);

    QCoro::Task<QByteArray> get(QString url, qint64 maximumBytes) override;

private:
    SupportEndpoint endpoint_;
    HttpClient client_;
};

} // namespace corvelle
