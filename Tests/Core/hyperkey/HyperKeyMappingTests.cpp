/*
 * Tests how a Caps Lock to F18 entry is added to a keyboard's HID key mappings and taken out again
 * without losing other entries, and how the state needed for that is kept in a journal.
 * HIDKeyMapping works on plain lists, which fromUserKeyMapping() and toUserKeyMapping() translate
 * from and to the keyboard's property. HyperKeyMappingJournal stores the original list of each
 * service as JSON. In both, std::nullopt and an empty list mean different things: refused or
 * unknown against known to be empty.
 */
#include "QtPrinters.h"
#include "foundation/Json.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <limits>

using namespace corvelle;

namespace {

using Mappings = std::vector<HIDKeyMapping>;

// A HID usage here has its page above the low 32 bits, so 0x700000029 is page 7, usage 0x29. An
// identity entry maps a key to itself and changes nothing, yet it belongs to the original list and
// has to be restored.
constexpr HIDKeyMapping caps = HIDKeyMapping::capsToF18();
constexpr HIDKeyMapping identityCaps{HIDKeyMapping::capsLockUsage, HIDKeyMapping::capsLockUsage};
constexpr HIDKeyMapping identityF18{HIDKeyMapping::f18Usage, HIDKeyMapping::f18Usage};
constexpr HIDKeyMapping capsToEscape{HIDKeyMapping::capsLockUsage, 0x700000029};
constexpr HIDKeyMapping aToB{0x700000004, 0x700000005};
constexpr HIDKeyMapping cToD{0x700000006, 0x700000007};
constexpr HIDKeyMapping aToF18{0x700000004, HIDKeyMapping::f18Usage};
constexpr HIDKeyMapping f18ToA{HIDKeyMapping::f18Usage, 0x700000004};

// Turns a list into text for comparing and for failure messages. A missing list becomes "none" and
// an empty one an empty string, so the two never compare equal, and the order of the entries
// counts. Usages appear in decimal.
std::string text(const std::optional<Mappings>& mappings) {
    if (!mappings) {
        return "none";
    }
    std::string result;
    for (const HIDKeyMapping& m : *mappings) {
        result += std::to_string(m.source) + "->" + std::to_string(m.destination) + " ";
    }
    return result;
}

// Takes QVariant for both values so that the cases can also pass text, fractions and negative
// numbers.
QVariantMap dictionary(const QVariant& source, const QVariant& destination) {
    return {{QStringLiteral("HIDKeyboardModifierMappingSrc"), source},
            {QStringLiteral("HIDKeyboardModifierMappingDst"), destination}};
}

} // namespace

TEST(HIDKeyMapping, AddingCapsLock) {
    struct Case {
        Mappings present;
        std::optional<Mappings> expected;
    };
    // The new entry goes to the end and replaces an identity entry for Caps Lock: {aToB,
    // identityCaps, cToD} becomes {aToB, cToD, caps}. An identity entry for F18 may stay. The
    // result is std::nullopt when Caps Lock is mapped elsewhere, when another key already yields
    // F18, when F18 itself is mapped to another key, or when the entry is already there.
    const Case cases[] = {
        {{}, Mappings{caps}},
        {{identityCaps}, Mappings{caps}},
        {{aToB, identityCaps, cToD}, Mappings{aToB, cToD, caps}},
        {{identityF18, aToB}, Mappings{identityF18, aToB, caps}},
        {{capsToEscape}, std::nullopt},
        {{aToB, aToF18}, std::nullopt},
        {{f18ToA}, std::nullopt},
        {{caps}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(HIDKeyMapping::addingCapsLock(c.present)), text(c.expected)) << text(c.present);
    }
}

TEST(HIDKeyMapping, RemovingOwnedCapsLock) {
    struct Case {
        const char* name;
        Mappings present;
        Mappings saved;
        Mappings expected;
    };
    // If the present list is just what adding to the saved one gives, the saved list comes back
    // whole, with its order. Otherwise only our entries are taken out and the rest is kept as
    // found. For {caps, cToD} with {identityCaps} saved, removing leaves {cToD}, and the lost
    // identity entry is put at the end. It is not put back when another entry now maps Caps Lock,
    // as capsToEscape does.
    const Case cases[] = {
        {"not ours: unchanged", {aToB}, {cToD}, {aToB}},
        {"as we left it: the saved mapping whole", {aToB, caps}, {aToB, identityCaps}, {aToB, identityCaps}},
        {"nothing saved", {caps}, {}, {}},
        {"every copy of our entry goes", {caps, aToB, caps}, {aToB}, {aToB}},
        {"an entry added meanwhile survives", {aToB, caps, cToD}, {aToB}, {aToB, cToD}},
        {"identity Caps Lock comes back after others' entries",
         {caps, cToD},
         {identityCaps},
         {cToD, identityCaps}},
        {"Caps Lock claimed meanwhile stays claimed", {caps, capsToEscape}, {identityCaps}, {capsToEscape}},
        {"others reordered the entries", {cToD, caps, aToB}, {aToB, cToD}, {cToD, aToB}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(HIDKeyMapping::removingOwnedCapsLock(c.present, c.saved)), text(c.expected)) << c.name;
    }
}

TEST(HIDKeyMapping, AddingThenRemovingGivesTheOriginalBack) {
    // These are lists that adding accepts. The second and third lose their identity entry on the
    // way, so they come back only because the saved list is used.
    const Mappings originals[] = {{}, {identityCaps}, {aToB, identityCaps, cToD}, {identityF18}};
    for (const Mappings& original : originals) {
        const std::optional<Mappings> mapped = HIDKeyMapping::addingCapsLock(original);
        // Has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(mapped) << text(original);
        EXPECT_EQ(HIDKeyMapping::removingOwnedCapsLock(*mapped, original), original) << text(original);
    }
}

TEST(HIDKeyMapping, ReadsTheKeyboardPropertyStrictly) {
    // Wider than 32 bits, so a reader that cuts usages to 32 bits fails.
    const QVariant bigUsage = QVariant::fromValue<qulonglong>(0xFFFF0000FFFFull);
    struct Case {
        const char* name;
        QVariant property;
        std::optional<Mappings> expected;
    };
    // An absent property counts as an empty mapping, while one of the wrong shape gives
    // std::nullopt. The third case mixes int, qlonglong and qulonglong, all of which are accepted.
    // An entry must have exactly the two known keys, each with a whole number that is not
    // negative; one bad entry refuses the whole list.
    const Case cases[] = {
        {"absent", QVariant(), Mappings{}},
        {"empty", QVariantList{}, Mappings{}},
        {"unsigned, in order",
         QVariantList{dictionary(bigUsage, 5), dictionary(qlonglong(0x700000039), 0x70000006Dll)},
         Mappings{{0xFFFF0000FFFF, 5}, caps}},
        {"not a list", QStringLiteral("map"), std::nullopt},
        {"element not a dictionary", QVariantList{7}, std::nullopt},
        {"third key",
         QVariantList{QVariantMap{{QStringLiteral("HIDKeyboardModifierMappingSrc"), 1},
                                  {QStringLiteral("HIDKeyboardModifierMappingDst"), 2},
                                  {QStringLiteral("Other"), 3}}},
         std::nullopt},
        {"destination missing",
         QVariantList{QVariantMap{{QStringLiteral("HIDKeyboardModifierMappingSrc"), 1}}}, std::nullopt},
        {"text for a number", QVariantList{dictionary(QStringLiteral("1"), 2)}, std::nullopt},
        {"fraction for a number", QVariantList{dictionary(1.5, 2)}, std::nullopt},
        {"negative number", QVariantList{dictionary(-1, 2)}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(HIDKeyMapping::fromUserKeyMapping(c.property)), text(c.expected)) << c.name;
    }
    const Mappings written{{0xFFFF0000FFFF, 5}, caps};
    // Writing and reading back must keep both the values and their order.
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(HIDKeyMapping::toUserKeyMapping(written)), written);
}

TEST(HyperKeyMappingJournal, RoundTripsCompactlyAndWritesOriginalsOnlyWhenKnown) {
    // The three entries cover the possible states of an original: a list, a list known to be
    // empty, and not known.
    const HyperKeyMappingJournal journal{4242,
                                         1234.567891,
                                         {{0x100000123, Mappings{aToB, identityCaps}},
                                          {0x100000456, Mappings{}},
                                          {0x100000789, std::nullopt}}};
    const QByteArray encoded = journal.encoded();
    // The JSON stays on a single line.
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_EQ(HyperKeyMappingJournal::decode(encoded), journal);
    const QJsonArray entries =
        QJsonDocument::fromJson(encoded).object().value(QStringLiteral("entries")).toArray();
    // The known empty list is written as a member, the unknown one is left out. Were both written
    // alike, a reader could not tell that the keyboard had no mappings before.
    EXPECT_TRUE(entries[1].toObject().contains(QStringLiteral("originalMappings")));
    EXPECT_FALSE(entries[2].toObject().contains(QStringLiteral("originalMappings")));
    // The two optional members were not set, so they must be left out altogether.
    EXPECT_FALSE(encoded.contains("bootID"));
    EXPECT_FALSE(encoded.contains("startTime"));
}

TEST(HyperKeyMappingJournal, CarriesItsHoldersBootAndStartTimeWhenKnown) {
    // The constructor list leaves both optional members empty; they are set one by one below.
    HyperKeyMappingJournal journal{4242, 12.5, {{7, std::nullopt}}};
    journal.bootID = QStringLiteral("0f6d2e8c-4b1a-4c39-9d2e-6a7b8c9d0e1f");
    journal.startTime = 123456789;
    const QByteArray encoded = journal.encoded();
    EXPECT_EQ(HyperKeyMappingJournal::decode(encoded), journal);
    const QJsonObject object = QJsonDocument::fromJson(encoded).object();
    EXPECT_EQ(object.value(QStringLiteral("bootID")).toString(), *journal.bootID);
    EXPECT_EQ(object.value(QStringLiteral("startTime")).toInteger(), 123456789);

    // What older versions wrote.
    const HyperKeyMappingJournal older =
        HyperKeyMappingJournal::decode(R"({"parent":12,"heartbeat":1.5,"entries":[]})");
    // A missing member reads as not known, and the rest of the journal is still accepted.
    EXPECT_EQ(older.bootID, std::nullopt);
    EXPECT_EQ(older.startTime, std::nullopt);
}

TEST(HyperKeyMappingJournal, KeepsServicesAndUsagesOverTheWholeUnsignedRange) {
    // This is 18446744073709551615. Neither a signed 64-bit number nor a double, which is exact
    // for whole numbers only up to 2^53, can hold it. The service 0x8000000000000000 is the first
    // value beyond the signed range.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const HyperKeyMappingJournal journal{
        12, 1.5, {{0x8000000000000000u, Mappings{{top, 0x8000000000000001u}}}, {top, std::nullopt}}};
    const QByteArray encoded = journal.encoded();
    // Searches the raw text, because QJsonDocument would itself turn a number of this size into a
    // double.
    EXPECT_TRUE(encoded.contains("\"serviceID\":18446744073709551615")) << encoded.toStdString();
    EXPECT_EQ(HyperKeyMappingJournal::decode(encoded), journal);
}

TEST(HyperKeyMappingJournal, DecodingIsStrict) {
    struct Case {
        const char* json;
        bool valid;
    };
    // The parent, the heartbeat and the entries are required, while null is accepted for the
    // optional members as if they were absent. 2147483648 is one more than a signed 32-bit parent
    // can hold. Service numbers and start times must be whole and not negative, and an original
    // mapping without its destination refuses the whole journal.
    const Case cases[] = {
        {R"({"parent":12,"heartbeat":1.5,"entries":[{"serviceID":7,"originalMappings":null}]})", true},
        {R"({"heartbeat":1.5,"entries":[]})", false},
        {R"({"parent":12,"entries":[]})", false},
        {R"({"parent":12,"heartbeat":1.5})", false},
        {R"({"parent":2147483648,"heartbeat":1.5,"entries":[]})", false},
        {R"({"parent":12,"heartbeat":"1.5","entries":[]})", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[{"originalMappings":[]}]})", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[{"serviceID":-7}]})", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[{"serviceID":7,"originalMappings":[{"source":1}]}]})",
         false},
        {R"([1])", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[],"bootID":null,"startTime":null})", true},
        {R"({"parent":12,"heartbeat":1.5,"entries":[],"bootID":5})", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[],"startTime":-1})", false},
        {R"({"parent":12,"heartbeat":1.5,"entries":[],"startTime":1.5})", false},
    };
    for (const Case& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(HyperKeyMappingJournal::decode(c.json)) << c.json;
        } else {
            EXPECT_THROW(HyperKeyMappingJournal::decode(c.json), DecodingError) << c.json;
        }
    }
}
