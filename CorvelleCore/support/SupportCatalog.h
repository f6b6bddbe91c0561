#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace corvelle {

// One way to pay: the QR image at imageURL, whose bytes must have the SHA-256 digest sha256.
struct SupportMethod {
    // "wechat" or "alipay" in a verified catalog.
    QString id;
    // The address as the catalog writes it; SignedSupportCatalog::approvedURL decides whether it is fetched.
    QString imageURL;
    // 64 lower-case hexadecimal digits.
    QString sha256;

    // "微信" for "wechat", "支付宝" for every other id.
    QString title() const;

    bool operator==(const SupportMethod&) const = default;
    static SupportMethod fromJson(const Json::Value& value);
};

// The signed content of the sponsor catalog: which payment images the support window may show, and until
// when.
struct SupportCatalog {
    std::int64_t schemaVersion = 1;
    // Never allowed to go backwards on one installation.
    std::int64_t revision = 0;
    QDateTime issuedAt;
    // After this the catalog may no longer be shown.
    QDateTime expiresAt;
    QString brand;
    std::vector<SupportMethod> methods;

    bool operator==(const SupportCatalog&) const = default;

    // The payload's JSON: all six members required, both dates in seconds since 1970, other members ignored.
    static SupportCatalog fromJson(const Json::Value& value);
    // Throws DecodingError.
    static SupportCatalog decode(const QByteArray& bytes);
};

} // namespace corvelle
