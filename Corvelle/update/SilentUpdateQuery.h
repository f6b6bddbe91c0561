#pragma once

#include "network/HttpClient.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace corvelle {

class BundleInfo;

// The feed answered, but not with 200.
class UpdateBadServerResponse : public std::runtime_error {
public:
    UpdateBadServerResponse() : std::runtime_error("the update feed did not answer as expected") {}
};

// One plain feed request that shows nothing.
class SilentUpdateQuerying {
public:
    virtual ~SilentUpdateQuerying() = default;
    // The URL already carries the installation identifier. Throws when the feed did not answer 200.
    virtual QCoro::Task<> check(QUrl url) = 0;
};

// A GET of the feed on a client of its own (no cookies, no cache), 30 s without progress at most, that
// follows up to five redirects to https and reads the body in chunks without keeping it. Only a 200 passes;
// another status throws UpdateBadServerResponse, no answer the client's TransportError.
class SilentUpdateQuery final : public SilentUpdateQuerying {
public:
    // "Corvelle/" and the bundle's version, or "development" without one.
    static QString userAgent(const BundleInfo& bundle);

    explicit SilentUpdateQuery(QString userAgent);

    QCoro::Task<> check(QUrl url) override;

private:
    HttpClient session_;
    QString userAgent_;
};

} // namespace corvelle
