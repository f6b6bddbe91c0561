#include "TestSigningKey.h"
#include "foundation/Json.h"
#include "foundation/UriComponents.h"
#include "support/SignedSupportCatalog.h"

#include <QByteArray>
#include <QTimeZone>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvelle;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What the transport will ask for is exactly what the check approved: QUrl, which sends the request, reads
// the same https address on the product's host under the assets folder.
void checkApprovedAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    require(url.isValid() && url.scheme() == u"https" && url.host() == SupportEndpoint::product().host);
    require(url.port(443) == 443 && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment());
    const QString path = url.path(QUrl::FullyDecoded);
    require(path.startsWith(u"/support/assets/") && !path.contains(u".."));
}

} // namespace

// Signs with Tests/Support/TestSigningKey.cpp, which is linked in beside the core library.
//
// Every payload, signed with the fuzzer's key, either fails its decoding exactly when the payload reader
// refuses it, or is refused as a catalog, or gives a catalog that meets every promise of the checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::TestSigningKey key(QByteArray(32, '\x07'));
    // 2026-02-02; the seeds are catalogs valid then.
    static const QDateTime at = QDateTime::fromSecsSinceEpoch(1'770'000'000, QTimeZone::utc());
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SignedSupportCatalog envelope{
        payload, key.sign(SignedSupportCatalog::signingPrefix().toByteArray() + payload)};
    bool decodes = true;
    try {
        SupportCatalog::decode(payload);
    } catch (const DecodingError&) {
        decodes = false;
    }
    SupportCatalog catalog;
    try {
        catalog = envelope.verified(key.publicKey(), at, 3);
    } catch (const DecodingError&) {
        require(!decodes && payload.size() <= SignedSupportCatalog::maximumPayloadBytes);
        return 0;
    } catch (const SupportValidationError& error) {
        require(error.kind == SupportValidationError::Kind::invalidCatalog);
        return 0;
    }
    require(decodes && payload.size() <= SignedSupportCatalog::maximumPayloadBytes);
    require(catalog.schemaVersion == 1 && catalog.revision >= 3);
    require(catalog.issuedAt <= at.addSecs(300) && catalog.expiresAt > at &&
            catalog.expiresAt > catalog.issuedAt);
    require(catalog.issuedAt.secsTo(catalog.expiresAt) <= SignedSupportCatalog::maximumValiditySeconds);
    require(catalog.brand == u"Marrowfell");
    require(!catalog.methods.empty() && catalog.methods.size() <= 2);
    require(catalog.methods.size() == 1 || catalog.methods[0].id != catalog.methods[1].id);
    for (const SupportMethod& method : catalog.methods) {
        require(method.id == u"wechat" || method.id == u"alipay");
        checkApprovedAddress(method.imageURL);
        require(method.sha256.size() == 64);
        for (QChar c : method.sha256) {
            require((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        }
    }
    return 0;
}
