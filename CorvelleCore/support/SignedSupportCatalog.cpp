/*
 * Decides whether a sponsor catalog and its payment images may be used, and converts the signed
 * envelope to and from JSON. An envelope comes in through decode as raw payload and signature
 * bytes, and verified checks the signature over those bytes before it parses them into a
 * SupportCatalog. The methods of that catalog supply the address for approvedURL and the digest
 * for verifyImage, so an image is tied to the signature through its digest. Refusals are thrown as
 * SupportValidationError, while malformed JSON surfaces as a DecodingError.
 */
#include "support/SignedSupportCatalog.h"

#include "foundation/Base64.h"
#include "foundation/Ed25519.h"
#include "foundation/Json.h"
#include "foundation/Sha256.h"
#include "foundation/UriComponents.h"
#include "support/SupportJson.h"
#include "support/SupportProduct.h"

#include <algorithm>

namespace corvelle {

namespace {

constexpr qsizetype signatureLength = 64;
constexpr qsizetype publicKeyLength = 32;
// A SHA-256 digest has 32 bytes, written as two hexadecimal digits each: 64 characters.
constexpr qsizetype digestLength = 64;

[[noreturn]] void refuseCatalog() {
    throw SupportValidationError(SupportValidationError::Kind::invalidCatalog);
}

// verifyImage compares digests as text, so a catalog must spell them in one form; a digest with
// "AB" in it is refused although it names the same bytes as "ab".
bool isLowerHexDigest(const QString& text) {
    return text.size() == digestLength && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

bool isApprovedExtension(QStringView path) {
    // Only the last path segment counts: in "/support/assets/a.png/qr" the name is "qr", so the
    // dot in the folder gives it no extension.
    const QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return false;
    }
    const QString extension = name.sliced(dot + 1).toString().toLower();
    return extension == u"png" || extension == u"jpg" || extension == u"jpeg";
}

} // namespace

SupportValidationError::SupportValidationError(Kind kind_)
    : std::runtime_error(kind_ == Kind::invalidCatalog ? "invalid sponsor catalog" : "invalid payment image"),
      kind(kind_) {}

QByteArrayView SignedSupportCatalog::signingPrefix() {
    return QByteArrayView(SupportProduct::signingPrefix.data(),
                          static_cast<qsizetype>(SupportProduct::signingPrefix.size()));
}

SupportCatalog SignedSupportCatalog::verified(QByteArrayView publicKey, const QDateTime& at,
                                              std::int64_t minimumRevision,
                                              const SupportEndpoint& endpoint) const {
    if (payload.size() > maximumPayloadBytes || signature.size() != signatureLength ||
        publicKey.size() != publicKeyLength) {
        refuseCatalog();
    }
    if (!Ed25519::verify(publicKey, signingPrefix().toByteArray() + payload, signature)) {
        refuseCatalog();
    }
    // Parsing waits until the signature has passed, so the JSON reader never sees an unsigned
    // payload here.
    SupportCatalog catalog = SupportCatalog::decode(payload);
    // A revision equal to minimumRevision passes, so a catalog already accepted can be verified
    // again, and a minimum of 0 still demands 1. With `at` at 12:00:00, an issue time of 12:05:00
    // passes and 12:05:01 does not; an expiry of exactly 12:00:00 already counts as expired.
    if (catalog.schemaVersion != 1 || catalog.revision < std::max<std::int64_t>(1, minimumRevision) ||
        catalog.issuedAt > at.addSecs(allowedClockSkewSeconds) || catalog.expiresAt <= at ||
        catalog.expiresAt <= catalog.issuedAt ||
        catalog.issuedAt.msecsTo(catalog.expiresAt) > maximumValiditySeconds * 1000 ||
        catalog.brand != QLatin1StringView(SupportProduct::brand.data(),
                                           static_cast<qsizetype>(SupportProduct::brand.size())) ||
        catalog.methods.empty() || catalog.methods.size() > 2 ||
        (catalog.methods.size() == 2 && catalog.methods[0].id == catalog.methods[1].id)) {
        refuseCatalog();
    }
    for (const SupportMethod& method : catalog.methods) {
        if ((method.id != u"wechat" && method.id != u"alipay") || !approvedURL(method.imageURL, endpoint) ||
            !isLowerHexDigest(method.sha256)) {
            refuseCatalog();
        }
    }
    return catalog;
}

void SignedSupportCatalog::verifyImage(QByteArrayView data, const SupportMethod& method) {
    // The size is tested first, so an oversized image is not hashed.
    if (data.isEmpty() || data.size() > maximumImageBytes || Sha256::hex(data) != method.sha256) {
        throw SupportValidationError(SupportValidationError::Kind::invalidImage);
    }
}

bool SignedSupportCatalog::approvedURL(QStringView url, const SupportEndpoint& endpoint) {
    const std::optional<UriComponents> parts = UriComponents::split(url);
    return parts && parts->scheme == u"https" && parts->hasAuthority && parts->host == endpoint.host &&
           parts->port.value_or(443) == endpoint.port && !parts->hasUser && !parts->hasPassword &&
           !parts->hasFragment && !parts->hasQuery && parts->path.startsWith(u"/support/assets/") &&
           !parts->path.contains(u"..") && isApprovedExtension(parts->path);
}

void SignedSupportCatalog::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("payload").string(Base64::encode(payload));
    out.key("signature").string(Base64::encode(signature));
    out.endObject();
}

SignedSupportCatalog SignedSupportCatalog::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "envelope");
    return {Json::required(object, "payload", SupportJson::toBase64Bytes),
            Json::required(object, "signature", SupportJson::toBase64Bytes)};
}

QByteArray SignedSupportCatalog::encoded() const {
    return Json::encode(*this);
}

SignedSupportCatalog SignedSupportCatalog::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
