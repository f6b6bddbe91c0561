/*
 * Checks Base64, SHA-256, Ed25519, random bytes, UUID text and UTC day names with fixed vectors
 * and round trips. The tests share no state, so their order doesn't matter. Where malformed input
 * has to be refused, a table or a run of altered inputs stands beside the accepted ones. Fixed
 * vectors anchor the digests and signatures, because a round trip alone can't show agreement with
 * other implementations.
 */
#include "QtPrinters.h"
#include "foundation/Base64.h"
#include "foundation/Ed25519.h"
#include "foundation/SecureRandom.h"
#include "foundation/Sha256.h"
#include "foundation/UtcDay.h"
#include "foundation/UuidText.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(Base64, AcceptsOnlyStrictStandardText) {
    // An absent value means the text is refused. That differs from a present but empty array,
    // which is what the empty text decodes to.
    struct Case {
        const char* text;
        std::optional<QByteArray> bytes;
    };
    // "+/+/" holds the sextets 62, 63, 62, 63, which regroup into fb ff bf; "-_-_" spells the same
    // values in the URL alphabet and is refused. In "QR==" the R is 17 (010001): its top two bits
    // finish the letter A and the remaining 0001 is not zero.
    const Case cases[] = {
        {"QQ==", QByteArray("A")},
        {"QUI=", QByteArray("AB")},
        {"QUJD", QByteArray("ABC")},
        {"", QByteArray()},
        {"+/+/", QByteArray("\xfb\xff\xbf")},
        {"QQ=", std::nullopt},
        {"QQ", std::nullopt},
        {"QQ==\n", std::nullopt},
        {" QQ==", std::nullopt},
        {"QQ ==", std::nullopt},
        {"Q===", std::nullopt},
        {"====", std::nullopt},
        {"QQ==QQ==", std::nullopt},
        {"-_-_", std::nullopt},
        {"QUI\t", std::nullopt},
        // The unused bits before the padding must be zero.
        {"QR==", std::nullopt},
        {"QUJ=", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> decoded = Base64::decode(QString::fromLatin1(c.text));
        EXPECT_EQ(decoded, c.bytes) << '"' << c.text << '"';
        // Accepted text has to be the one spelling of its bytes, so encoding gives it back
        // exactly. If "QR==" were accepted, it would come back as "QQ==".
        if (decoded) {
            EXPECT_EQ(Base64::encode(*decoded), QString::fromLatin1(c.text));
        }
    }
    // The table holds ASCII alone, so wider characters are tried here; the fullwidth Q (U+FF31)
    // looks like Q but is another code unit.
    EXPECT_EQ(Base64::decode(u"QQ\u00e9="), std::nullopt);
    EXPECT_EQ(Base64::decode(u"ＱＱ=="), std::nullopt);
}

TEST(Base64, EncodesEveryByteValueAndReadsItBack) {
    QByteArray all;
    for (int value = 0; value < 256; ++value) {
        all.append(static_cast<char>(value));
    }
    // Lengths 0 to 3 cover the three remainders modulo 3, hence no, two and one padding signs. 256
    // bytes give 344 characters, long enough for an encoder that wraps lines to show a line break.
    for (qsizetype length : {0, 1, 2, 3, 255, 256}) {
        const QByteArray bytes = all.left(length);
        const QString text = Base64::encode(bytes);
        EXPECT_FALSE(text.contains(u'\n'));
        EXPECT_EQ(Base64::decode(text), bytes) << length;
    }
}

TEST(Sha256, GivesLowerCaseHexDigests) {
    // FIPS 180-2, appendix B.1 and B.2.
    EXPECT_EQ(Sha256::hex("abc"), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes plus the padding byte and the 8-byte length make 65, one more than a block
    // holds, so a second block is hashed.
    EXPECT_EQ(Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              u"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256::hex(""), u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Ed25519, VerifiesTheStandardVectorsAndRefusesEveryFlippedBit) {
    // RFC 8032, section 7.1, tests 1 and 2.
    struct Vector {
        QByteArray key;
        QByteArray message;
        QByteArray signature;
    };
    const Vector vectors[] = {
        {QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"),
         QByteArray(),
         QByteArray::fromHex(
             "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc6"
             "1e39701cf9b46bd25bf5f0595bbe24655141438e7a100b")},
        {QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"),
         QByteArray::fromHex("72"),
         QByteArray::fromHex(
             "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e45"
             "8f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00")},
    };
    // Takes the bytes by value, so the vector itself stays intact for the next check. Bit 100 is
    // bit 4 of byte 12, flipped with the mask 16.
    const auto flipped = [](QByteArray bytes, qsizetype bit) {
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        return bytes;
    };
    for (const Vector& v : vectors) {
        EXPECT_TRUE(Ed25519::verify(v.key, v.message, v.signature));
        for (qsizetype bit : {0, 7, 100, 255}) {
            EXPECT_FALSE(Ed25519::verify(flipped(v.key, bit), v.message, v.signature)) << "key bit " << bit;
        }
        // The signature is two 32-byte halves; these are the first and last bit of each.
        for (qsizetype bit : {0, 255, 256, 511}) {
            EXPECT_FALSE(Ed25519::verify(v.key, v.message, flipped(v.signature, bit)))
                << "signature bit " << bit;
        }
        // Wrong lengths must give false as well: a message one byte longer, a key of 31 or 33
        // bytes, a signature of 63.
        EXPECT_FALSE(Ed25519::verify(v.key, v.message + '\0', v.signature));
        EXPECT_FALSE(Ed25519::verify(v.key.left(31), v.message, v.signature));
        EXPECT_FALSE(Ed25519::verify(v.key + '\0', v.message, v.signature));
        EXPECT_FALSE(Ed25519::verify(v.key, v.message, v.signature.left(63)));
    }
    // The second vector is used because the first has an empty message with no bit to flip.
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_FALSE(Ed25519::verify(vectors[1].key, flipped(vectors[1].message, bit), vectors[1].signature))
            << "message bit " << bit;
    }
}

TEST(SecureRandom, GivesFreshBytesAndVersionFourUuids) {
    EXPECT_EQ(SecureRandom::bytes(32).size(), 32);
    EXPECT_TRUE(SecureRandom::bytes(0).isEmpty());
    EXPECT_NE(SecureRandom::bytes(32), SecureRandom::bytes(32));
    // A set drops duplicates, so it reaches 100 entries only if the UUIDs all differ.
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QUuid uuid = SecureRandom::uuid();
        EXPECT_EQ(uuid.version(), QUuid::Random);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
        const QString text = UuidText::lower(uuid);
        // 32 hex digits and 4 hyphens, without the braces that QUuid::toString adds by default.
        EXPECT_EQ(text.size(), 36);
        EXPECT_EQ(text, text.toLower());
        EXPECT_EQ(UuidText::parse(text), uuid);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(UtcDay, NamesTheDayAtUtc) {
    // 2025-03-09T23:59:59Z.
    constexpr qint64 lastSecond = 1741564799;
    // 1741564800 is 20157 times 86400, so one second more starts a new day.
    EXPECT_EQ(UtcDay::of(lastSecond), u"2025-03-09");
    EXPECT_EQ(UtcDay::of(lastSecond + 1), u"2025-03-10");
    EXPECT_EQ(UtcDay::of(0), u"1970-01-01");
    // Division that rounds toward zero would put -1 into day 0; the day has to be rounded down.
    EXPECT_EQ(UtcDay::of(-1), u"1969-12-31");
}
