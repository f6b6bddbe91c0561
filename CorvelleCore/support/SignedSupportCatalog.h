#pragma once

#include "foundation/JsonForward.h"
#include "support/SupportCatalog.h"
#include "support/SupportEndpoint.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

namespace corvelle {

// A sponsor catalog or a payment image was refused. It carries no text: the support service says what the
// user sees.
class SupportValidationError : public std::runtime_error {
public:
    enum class Kind { invalidCatalog, invalidImage };
    explicit SupportValidationError(Kind kind);
    Kind kind;
};

// The sponsor catalog as it is downloaded and cached: the payload's bytes exactly as signed and the Ed25519
// signature over the signing prefix followed by them.
struct SignedSupportCatalog {
    static constexpr qsizetype maximumPayloadBytes = 32'768;
    static constexpr qsizetype maximumImageBytes = 2'097'152;
    // The longest time from issuedAt to expiresAt: 366 days.
    static constexpr qint64 maximumValiditySeconds = 31'622'400;
    // How far issuedAt may lie ahead of the caller's clock.
    static constexpr qint64 allowedClockSkewSeconds = 300;

    QByteArray payload;
    QByteArray signature;

    // The 27 bytes in front of the payload in the signed message.
    static QByteArrayView signingPrefix();

    // The catalog when the envelope passes every check, in this order: payload size, signature length, key
    // length, signature, payload decoding (whose DecodingError passes through), schema version, revision at
    // least 1 and at least minimumRevision, issue date at most 300 s ahead of `at`, expiry after `at` and
    // after the issue date and at most 366 days after it, brand, one or two methods with distinct ids, and
    // each method's id, image address (approvedURL on the endpoint) and digest. Any other failure throws
    // invalidCatalog.
    SupportCatalog verified(QByteArrayView publicKey, const QDateTime& at, std::int64_t minimumRevision,
                            const SupportEndpoint& endpoint = SupportEndpoint::product()) const;

    // Throws invalidImage unless the image holds 1 to 2,097,152 bytes with the method's digest.
    static void verifyImage(QByteArrayView data, const SupportMethod& method);

    // Whether a payment image may be fetched from the address: https on the endpoint's host and port, no
    // user, password, query or fragment, a path under "/support/assets/" without "..", and a png, jpg or
    // jpeg extension in any case.
    static bool approvedURL(QStringView url, const SupportEndpoint& endpoint = SupportEndpoint::product());

    // The envelope's JSON: "payload" and "signature" as standard base64, both required, other members
    // ignored.
    void toJson(Json::Writer& out) const;
    static SignedSupportCatalog fromJson(const Json::Value& value);
    QByteArray encoded() const;
    // Throws DecodingError.
    static SignedSupportCatalog decode(const QByteArray& bytes);
};

} // namespace corvelle
