/*
 * Writes a test's catalog as JSON bytes and wraps them in a signed envelope. The signature is made
 * over the signing prefix followed by the payload, while the envelope carries the payload without
 * the prefix.
 */
#include "TestSupportCatalog.h"

#include "foundation/Json.h"

namespace corvelle::test {

namespace {

double seconds(const QDateTime& date) {
    // Dividing by 1000.0 keeps the milliseconds: 1500 ms becomes 1.5, where integer division would
    // give 1.
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

QByteArray TestSupportCatalog::payload() const {
    Json::Writer out;
    out.beginObject();
    if (brand) {
        out.key("brand").string(*brand);
    }
    out.key("expiresAt").number(seconds(expiresAt));
    out.key("issuedAt").number(seconds(issuedAt));
    out.key("methods").beginArray();
    // No methods still gives an empty array, unlike brand, whose key disappears when unset.
    for (const SupportMethod& method : methods) {
        out.beginObject();
        out.key("id").string(method.id);
        out.key("imageURL").string(method.imageURL);
        out.key("sha256").string(method.sha256);
        out.endObject();
    }
    out.endArray();
    out.key("revision").integer(revision);
    out.key("schemaVersion").integer(schemaVersion);
    out.endObject();
    return out.take();
}

SignedSupportCatalog TestSupportCatalog::signedWith(const TestSigningKey& key) const {
    return signedEnvelope(payload(), key);
}

SignedSupportCatalog signedEnvelope(const QByteArray& payload, const TestSigningKey& key) {
    return {payload, key.sign(SignedSupportCatalog::signingPrefix().toByteArray() + payload)};
}

} // namespace corvelle::test
