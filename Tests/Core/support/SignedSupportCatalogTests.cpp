#include "support/SignedSupportCatalog.h"

#include "QtPrinters.h"
#include "TestSupportCatalog.h"
#include "foundation/Json.h"
#include "foundation/Sha256.h"
#include "support/SupportCache.h"

#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::TestSigningKey;
using test::TestSupportCatalog;
using Kind = SupportValidationError::Kind;

// What verification ended in.
enum class Outcome { verified, invalidCatalog, decodingError };

std::ostream& operator<<(std::ostream& os, Outcome outcome) {
    constexpr const char* names[] = {"verified", "invalidCatalog", "decodingError"};
    return os << names[static_cast<int>(outcome)];
}

Outcome verify(const SignedSupportCatalog& envelope, QByteArrayView key, const QDateTime& at,
               std::int64_t minimumRevision, const SupportEndpoint& endpoint = SupportEndpoint::product()) {
    try {
        envelope.verified(key, at, minimumRevision, endpoint);
        return Outcome::verified;
    } catch (const SupportValidationError& error) {
        EXPECT_EQ(error.kind, Kind::invalidCatalog);
        return Outcome::invalidCatalog;
    } catch (const DecodingError&) {
        return Outcome::decodingError;
    }
}

QDateTime utc(qint64 secondsSince1970) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc());
}

const QString digest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

SupportMethod method(const QString& id, const QString& file = QStringLiteral("qr.png")) {
    return {id, QStringLiteral("https://corvelle.app/support/assets/") + file, digest};
}

TEST(SignedSupportCatalog, TheStandardTestKeySignsTheSamplePayloadBehindThePrefix) {
    // RFC 8032, section 7.1, test 1: its public key, and the signature its secret key gives the signing
    // prefix followed by this payload. A signer with other prefix bytes would give another signature.
    const QByteArray key =
        QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const SignedSupportCatalog envelope{
        R"({"schemaVersion":1,"revision":1,"issuedAt":1767225600,"expiresAt":1798761600,)"
        R"("brand":"Marrowfell","methods":[{"id":"wechat",)"
        R"("imageURL":"https://corvelle.app/support/assets/wechat.png",)"
        R"("sha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}]})",
        QByteArray::fromHex("8995b4012b1f339509093a75ad11efa98979722ff1b64461e8d0b7dae3ff2b6a"
                            "78f170db8450a5b87ef73bf7929517b075be0dee98a2ecbd1fa0b27c60eaea0c")};
    ASSERT_EQ(envelope.payload.size(), 262);
    EXPECT_EQ(test::TestSigningKey(
                  QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"))
                  .publicKey(),
              key);

    const SupportCatalog catalog = envelope.verified(key, utc(1'780'000'000), 0);
    const SupportCatalog expected{
        .revision = 1,
        .issuedAt = utc(1'767'225'600),
        .expiresAt = utc(1'798'761'600),
        .brand = QStringLiteral("Marrowfell"),
        .methods = {{QStringLiteral("wechat"),
                     QStringLiteral("https://corvelle.app/support/assets/wechat.png"),
                     QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")}}};
    EXPECT_EQ(catalog, expected);

    const QByteArrayView prefix = SignedSupportCatalog::signingPrefix();
    EXPECT_EQ(prefix.size(), 27);
    EXPECT_EQ(prefix.back(), '\0');
    EXPECT_TRUE(std::all_of(prefix.begin(), prefix.end() - 1, [](char c) { return c >= 0x20 && c < 0x7f; }));
}

TEST(SignedSupportCatalog, EachCheckFailsAloneInItsOrder) {
    const TestSigningKey key;
    const TestSigningKey otherKey;
    const QDateTime issued = utc(1'767'225'600);
    const QDateTime at = issued.addDays(1);
    const TestSupportCatalog valid{.revision = 5,
                                   .issuedAt = issued,
                                   .expiresAt = issued.addDays(30),
                                   .methods = {method(QStringLiteral("wechat")),
                                               method(QStringLiteral("alipay"), QStringLiteral("a.JPEG"))}};
    const auto changed = [&](const std::function<void(TestSupportCatalog&)>& change) {
        TestSupportCatalog catalog = valid;
        change(catalog);
        return catalog.signedWith(key);
    };
    // A valid payload of exactly `size` bytes: JSON allows white space after the object.
    const auto paddedTo = [&](qsizetype size) {
        QByteArray payload = valid.payload();
        payload.append(size - payload.size(), ' ');
        return test::signedEnvelope(payload, key);
    };
    const auto withSignature = [&](QByteArray signature) {
        SignedSupportCatalog envelope = valid.signedWith(key);
        envelope.signature = std::move(signature);
        return envelope;
    };
    const SignedSupportCatalog validEnvelope = valid.signedWith(key);
    const QByteArray validSignature = validEnvelope.signature;
    QByteArray flippedPayload = validEnvelope.payload;
    flippedPayload[10] = static_cast<char>(flippedPayload[10] ^ 1);

    struct Case {
        const char* name;
        SignedSupportCatalog envelope;
        QByteArray key;
        std::int64_t minimumRevision;
        Outcome outcome;
    };
    const QByteArray k = key.publicKey();
    const QByteArray upper = digest.toUpper().toLatin1();
    const Case cases[] = {
        {"valid", validEnvelope, k, 0, Outcome::verified},
        // 1. The payload's size.
        {"a payload of 32,768 bytes", paddedTo(32'768), k, 0, Outcome::verified},
        {"a payload of 32,769 bytes", paddedTo(32'769), k, 0, Outcome::invalidCatalog},
        {"32,769 bytes that are not JSON, signed", test::signedEnvelope(QByteArray(32'769, 'x'), key), k, 0,
         Outcome::invalidCatalog},
        // 2. The signature's length.
        {"a signature of 63 bytes", withSignature(validSignature.left(63)), k, 0, Outcome::invalidCatalog},
        {"a signature of 65 bytes", withSignature(validSignature + '\0'), k, 0, Outcome::invalidCatalog},
        // 3. The key's length.
        {"a key of 31 bytes", validEnvelope, k.left(31), 0, Outcome::invalidCatalog},
        {"a key of 33 bytes", validEnvelope, k + '\0', 0, Outcome::invalidCatalog},
        // 4. The signature.
        {"signed with another key", valid.signedWith(otherKey), k, 0, Outcome::invalidCatalog},
        {"a changed payload", SignedSupportCatalog{flippedPayload, validSignature}, k, 0,
         Outcome::invalidCatalog},
        {"unsigned bytes that are not JSON", SignedSupportCatalog{"nonsense", validSignature}, k, 0,
         Outcome::invalidCatalog},
        {"signed without the prefix", SignedSupportCatalog{valid.payload(), key.sign(valid.payload())}, k, 0,
         Outcome::invalidCatalog},
        // 5. The decoding, whose own error passes through.
        {"signed bytes that are not JSON", test::signedEnvelope("nonsense", key), k, 0,
         Outcome::decodingError},
        {"no brand", changed([](TestSupportCatalog& c) { c.brand.reset(); }), k, 0, Outcome::decodingError},
        {"no brand and a schema version of 2, decoded first", changed([](TestSupportCatalog& c) {
             c.brand.reset();
             c.schemaVersion = 2;
         }),
         k, 0, Outcome::decodingError},
        {"an image address that is not a URL",
         changed([](TestSupportCatalog& c) { c.methods[0].imageURL = QStringLiteral("https://a b/%zz"); }), k,
         0, Outcome::decodingError},
        // 6. The schema version.
        {"schema version 2", changed([](TestSupportCatalog& c) { c.schemaVersion = 2; }), k, 0,
         Outcome::invalidCatalog},
        // 7. The revision.
        {"revision 0", changed([](TestSupportCatalog& c) { c.revision = 0; }), k, 0, Outcome::invalidCatalog},
        {"revision equal to the floor", validEnvelope, k, 5, Outcome::verified},
        {"revision below the floor", validEnvelope, k, 6, Outcome::invalidCatalog},
        // 8. The issue date against the clock.
        {"issued 300 s ahead", changed([&](TestSupportCatalog& c) { c.issuedAt = at.addSecs(300); }), k, 0,
         Outcome::verified},
        {"issued 300.001 s ahead", changed([&](TestSupportCatalog& c) { c.issuedAt = at.addMSecs(300'001); }),
         k, 0, Outcome::invalidCatalog},
        // 9. The expiry against the clock.
        {"expiring now", changed([&](TestSupportCatalog& c) { c.expiresAt = at; }), k, 0,
         Outcome::invalidCatalog},
        // 10. The expiry against the issue date, both ahead of the clock.
        {"expiring when issued", changed([&](TestSupportCatalog& c) {
             c.issuedAt = at.addSecs(100);
             c.expiresAt = c.issuedAt;
         }),
         k, 0, Outcome::invalidCatalog},
        // 11. The validity span.
        {"valid for 366 days",
         changed([&](TestSupportCatalog& c) { c.expiresAt = issued.addSecs(31'622'400); }), k, 0,
         Outcome::verified},
        {"valid for 366 days and a second",
         changed([&](TestSupportCatalog& c) { c.expiresAt = issued.addSecs(31'622'401); }), k, 0,
         Outcome::invalidCatalog},
        // 12. The brand.
        {"the brand in lower case",
         changed([](TestSupportCatalog& c) { c.brand = QStringLiteral("marrowfell"); }), k, 0,
         Outcome::invalidCatalog},
        // 13. The number of methods.
        {"no methods", changed([](TestSupportCatalog& c) { c.methods.clear(); }), k, 0,
         Outcome::invalidCatalog},
        {"one method", changed([](TestSupportCatalog& c) { c.methods.pop_back(); }), k, 0, Outcome::verified},
        {"three methods",
         changed([](TestSupportCatalog& c) { c.methods.push_back(method(QStringLiteral("wechat"))); }), k, 0,
         Outcome::invalidCatalog},
        // 14. Distinct ids.
        {"the same id twice",
         changed([](TestSupportCatalog& c) { c.methods[1].id = QStringLiteral("wechat"); }), k, 0,
         Outcome::invalidCatalog},
        // 15. Each method in turn: its id, its address, its digest.
        {"an id in another case",
         changed([](TestSupportCatalog& c) { c.methods[1].id = QStringLiteral("WeChat"); }), k, 0,
         Outcome::invalidCatalog},
        {"an address over http", changed([](TestSupportCatalog& c) {
             c.methods[1].imageURL = QStringLiteral("http://corvelle.app/support/assets/a.png");
         }),
         k, 0, Outcome::invalidCatalog},
        {"an upper-case digest",
         changed([&](TestSupportCatalog& c) { c.methods[1].sha256 = QString::fromLatin1(upper); }), k, 0,
         Outcome::invalidCatalog},
        {"a digest of 63 characters", changed([](TestSupportCatalog& c) { c.methods[1].sha256.chop(1); }), k,
         0, Outcome::invalidCatalog},
        {"a digest of 65 characters", changed([](TestSupportCatalog& c) { c.methods[1].sha256 += u'0'; }), k,
         0, Outcome::invalidCatalog},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verify(c.envelope, c.key, at, c.minimumRevision), c.outcome) << c.name;
    }
}

TEST(SignedSupportCatalog, OnlyTheProductsOwnImageAddressesAreApproved) {
    struct Case {
        const char* url;
        bool approved;
    };
    const Case cases[] = {
        {"https://corvelle.app/support/assets/wechat.png", true},
        {"https://corvelle.app:443/support/assets/WECHAT.PNG", true},
        {"https://corvelle.app/support/assets/a.jpg", true},
        {"https://corvelle.app/support/assets/nested/a.jpeg", true},
        {"https://corvelle.app:/support/assets/a.png", true},
        // 1. The scheme.
        {"http://corvelle.app/support/assets/a.png", false},
        {"HTTPS://corvelle.app/support/assets/a.png", false},
        // 2. The host, exactly.
        {"https://cdn.corvelle.app/support/assets/a.png", false},
        {"https://Corvelle.app/support/assets/a.png", false},
        {"https://corvelle.app.example/support/assets/a.png", false},
        // 3. The port.
        {"https://corvelle.app:8443/support/assets/a.png", false},
        // 4. No user, password, query or fragment, not even an empty one.
        {"https://me@corvelle.app/support/assets/a.png", false},
        {"https://me:pw@corvelle.app/support/assets/a.png", false},
        {"https://corvelle.app/support/assets/a.png?", false},
        {"https://corvelle.app/support/assets/a.png?size=2", false},
        {"https://corvelle.app/support/assets/a.png#", false},
        {"https://corvelle.app/support/assets/a.png#top", false},
        // 5. Under the folder.
        {"https://corvelle.app/support/assetsa.png", false},
        {"https://corvelle.app/support/a.png", false},
        {"https://corvelle.app/Support/assets/a.png", false},
        // 6. Never climbing out of it.
        {"https://corvelle.app/support/assets/../v1/a.png", false},
        {"https://corvelle.app/support/assets/%2e%2e/v1/a.png", false},
        {"https://corvelle.app/support/assets/x%2F..%2Fa.png", false},
        // 7. The extension.
        {"https://corvelle.app/support/assets/a.gif", false},
        {"https://corvelle.app/support/assets/a", false},
        {"https://corvelle.app/support/assets/", false},
        {"https://corvelle.app/support/assets/a.png.exe", false},
        // Not an address at all.
        {"/support/assets/a.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignedSupportCatalog::approvedURL(QString::fromUtf8(c.url)), c.approved) << c.url;
    }
}

TEST(SignedSupportCatalog, AnotherEndpointApprovesItsOwnHostAndPortOnly) {
    const SupportEndpoint local{QStringLiteral("127.0.0.1"), 8443};
    EXPECT_TRUE(SignedSupportCatalog::approvedURL(u"https://127.0.0.1:8443/support/assets/a.png", local));
    EXPECT_FALSE(SignedSupportCatalog::approvedURL(u"https://127.0.0.1/support/assets/a.png", local));
    EXPECT_FALSE(SignedSupportCatalog::approvedURL(u"https://127.0.0.1:443/support/assets/a.png", local));
    EXPECT_FALSE(SignedSupportCatalog::approvedURL(u"https://corvelle.app/support/assets/a.png", local));
    EXPECT_EQ(local.catalogURL(), QStringLiteral("https://127.0.0.1:8443/support/v1/catalog.json"));
    EXPECT_EQ(SupportEndpoint::product().catalogURL(),
              QStringLiteral("https://corvelle.app/support/v1/catalog.json"));
}

TEST(SignedSupportCatalog, AnImageMustHoldOneToTwoMebibytesWithTheDigestInLowerCase) {
    const auto check = [](const QByteArray& data, const QString& sha256) {
        try {
            SignedSupportCatalog::verifyImage(data, {QStringLiteral("wechat"), QString(), sha256});
            return true;
        } catch (const SupportValidationError& error) {
            EXPECT_EQ(error.kind, Kind::invalidImage);
            return false;
        }
    };
    const QByteArray largest(2'097'152, 'q');
    const QByteArray tooLarge(2'097'153, 'q');
    EXPECT_TRUE(check("x", Sha256::hex("x")));
    EXPECT_TRUE(check(largest, Sha256::hex(largest)));
    EXPECT_FALSE(check(QByteArray(), Sha256::hex(QByteArray()))) << "no bytes";
    EXPECT_FALSE(check(tooLarge, Sha256::hex(tooLarge))) << "2,097,153 bytes";
    EXPECT_FALSE(check("x", Sha256::hex("x").toUpper())) << "an upper-case digest";
    EXPECT_FALSE(check("x", Sha256::hex("y"))) << "another image's digest";
}

TEST(SupportMethod, OnlyWeChatHasItsOwnTitle) {
    EXPECT_EQ((SupportMethod{QStringLiteral("wechat"), {}, {}}.title()), QStringLiteral("微信"));
    for (const char* id : {"alipay", "WeChat", "paypal", ""}) {
        EXPECT_EQ((SupportMethod{QString::fromUtf8(id), {}, {}}.title()), QStringLiteral("支付宝")) << id;
    }
}

TEST(SignedSupportCatalog, TheEnvelopeIsTwoBase64MembersAndNothingElseMatters) {
    const SignedSupportCatalog envelope{"{\"a\":1}", QByteArray(64, '\x01')};
    EXPECT_EQ(envelope.encoded(), QByteArray(R"({"payload":"eyJhIjoxfQ==","signature":")") +
                                      QByteArray("AQEB").repeated(21) + QByteArray("AQ==\"}"));
    const SignedSupportCatalog back =
        SignedSupportCatalog::decode(R"({"note":"ignored","signature":"AQI=","payload":"eyJhIjoxfQ=="})");
    EXPECT_EQ(back.payload, QByteArray("{\"a\":1}"));
    EXPECT_EQ(back.signature, QByteArray("\x01\x02"));
    for (const char* refused : {
             R"({"payload":"eyJhIjoxfQ=="})",
             R"({"signature":"AQI="})",
             R"({"payload":"eyJhIjoxfQ","signature":"AQI="})",
             R"({"payload":"eyJhIjox fQ==","signature":"AQI="})",
             R"({"payload":"eyJhIjoxfQ==","signature":"AQ-_"})",
             R"({"payload":null,"signature":"AQI="})",
             R"(["eyJhIjoxfQ==","AQI="])",
         }) {
        EXPECT_THROW(SignedSupportCatalog::decode(refused), DecodingError) << refused;
    }
}

TEST(SupportCache, KeepsTheEnvelopeAndEachImageAsBase64) {
    const SupportCache cache{{"payload", "signature"},
                             {{QStringLiteral("alipay"), "A"}, {QStringLiteral("wechat"), "W"}}};
    const QByteArray encoded = cache.encoded();
    EXPECT_EQ(encoded, QByteArray(R"({"envelope":{"payload":"cGF5bG9hZA==","signature":"c2lnbmF0dXJl"},)"
                                  R"("images":{"alipay":"QQ==","wechat":"Vw=="}})"));
    const SupportCache back = SupportCache::decode(encoded);
    EXPECT_EQ(back.envelope.payload, cache.envelope.payload);
    EXPECT_EQ(back.envelope.signature, cache.envelope.signature);
    EXPECT_EQ(back.images, cache.images);
    for (const char* refused : {
             R"({"envelope":{"payload":"cGF5bG9hZA==","signature":"c2lnbmF0dXJl"}})",
             R"({"images":{}})",
             R"({"envelope":{"payload":"cGF5bG9hZA=="},"images":{}})",
             R"({"envelope":{"payload":"cGF5bG9hZA==","signature":"c2lnbmF0dXJl"},"images":{"wechat":"V"}})",
             R"({"envelope":{"payload":"cGF5bG9hZA==","signature":"c2lnbmF0dXJl"},"images":{"wechat":1}})",
             R"({"envelope":{"payload":"cGF5bG9hZA==","signature":"c2lnbmF0dXJl"},"images":[]})",
         }) {
        EXPECT_THROW(SupportCache::decode(refused), DecodingError) << refused;
    }
}

} // namespace
} // namespace corvelle
