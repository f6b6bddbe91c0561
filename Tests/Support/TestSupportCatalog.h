#pragma once

#include "TestSigningKey.h"
#include "support/SignedSupportCatalog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle::test {

// A sponsor catalog as a test publishes it, every member open to change; dates are written as seconds since
// 1970 with their milliseconds.
struct TestSupportCatalog {
    std::int64_t schemaVersion = 1;
    std::int64_t revision = 1;
    QDateTime issuedAt{};
    QDateTime expiresAt{};
    // None leaves the member out.
    std::optional<QString> brand = QStringLiteral("Marrowfell");
    std::vector<SupportMethod> methods{};

    QByteArray payload() const;
    // The payload signed with the key.
    SignedSupportCatalog signedWith(const TestSigningKey& key) const;
};

// Any payload bytes signed with the key, behind the signing prefix.
SignedSupportCatalog signedEnvelope(const QByteArray& payload, const TestSigningKey& key);

} // namespace corvelle::test
