/*
 * Checks how an RSS update feed becomes a list of items and how the item to offer is picked. Three
 * small builders put together the XML, so a test spells out just the part it varies. decode treats
 * faults at two levels: a broken document is refused with DecodingError, while an item that lacks
 * something is dropped and the rest is kept. compareVersions orders version texts, and newestAbove
 * picks from the decoded items by version.
 */
#include "update/UpdateFeed.h"

#include "QtPrinters.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// The raw signature has to be 64 bytes long. The table of dropped items contains one of 63 bytes.
const QByteArray signature = Base64::encode(QByteArray(64, 's')).toLatin1();

// The version comes before the display version here, the reverse of their order in UpdateFeedItem.
// The extra markup goes between the versions and the enclosure.
QByteArray item(const QByteArray& version, const QByteArray& display, const QByteArray& enclosure,
                const QByteArray& extra = {}) {
    return "<item><title>Corvelle " + display + "</title><corvelle:version>" + version +
           "</corvelle:version><corvelle:shortVersionString>" + display + "</corvelle:shortVersionString>" +
           extra + enclosure + "</item>";
}

// The defaults form a complete, acceptable package, so a case overrides arguments up to the one it
// wants to spoil.
QByteArray enclosure(const QByteArray& url = "https://downloads.example/corvelle_9.9_amd64.deb",
                     const QByteArray& length = "2048", const QByteArray& signed_ = signature) {
    return R"(<enclosure url=")" + url + R"(" length=")" + length +
           R"(" type="application/vnd.debian.binary-package" corvelle:edSignature=")" + signed_ + R"("/>)";
}

// The root element binds the corvelle prefix to its namespace. Without that binding the prefixed
// elements of the items would not be well-formed for a namespace-aware reader.
QByteArray feed(const QByteArray& items) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:corvelle="urn:com.marrowfell.corvelle:update"><channel><title>Corvelle</title>)" +
           items + "</channel></rss>";
}

TEST(UpdateFeed, AnItemCarriesItsVersionsPackageAndNotes) {
    const std::vector<UpdateFeedItem> items = UpdateFeed::decode(
        feed(item("990", "9.9", enclosure(), "<description><![CDATA[<b>Faster</b> wheel]]></description>") +
             item("980", "9.8", enclosure("https://downloads.example/old.deb", "17"))));
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(items.size(), 2u);
    // The notes keep their markup as plain text, since CDATA hides the tags from the XML reader.
    EXPECT_EQ(items[0],
              (UpdateFeedItem{QStringLiteral("9.9"), QStringLiteral("990"),
                              QUrl(QStringLiteral("https://downloads.example/corvelle_9.9_amd64.deb")), 2048,
                              QByteArray(64, 's'), QStringLiteral("<b>Faster</b> wheel")}));
    EXPECT_EQ(items[1].length, 17);
    EXPECT_EQ(items[1].releaseNotes, std::nullopt);
    // 268,435,456 bytes, or 256 MiB, is the largest length still accepted. One byte more appears
    // among the dropped items below.
    EXPECT_EQ(UpdateFeed::decode(
                  feed(item("990", "9.9", enclosure("https://downloads.example/c.deb", "268435456"))))
                  .at(0)
                  .length,
              UpdateFeed::maximumLength);
}

TEST(UpdateFeed, ItemsWithoutEverythingAnUpdateNeedsAreLeftOut) {
    struct Case {
        const char* name;
        QByteArray item;
    };
    // The version parts must all be non-empty numbers, so "9..9" fails as well as "9.9-beta". The
    // length must lie between 1 and the maximum, and the twenty-digit one does not even fit into
    // 64 bits. In the last case the version element is present but has no namespace prefix, so it
    // does not count as the item's version.
    const Case cases[] = {
        {"no enclosure", item("990", "9.9", {})},
        {"no display version", item("990", "", enclosure())},
        {"no version", item("", "9.9", enclosure())},
        {"a version that is not numbers", item("9.9-beta", "9.9", enclosure())},
        {"an empty version part", item("9..9", "9.9", enclosure())},
        {"a plain http package", item("990", "9.9", enclosure("http://downloads.example/c.deb"))},
        {"a package without host", item("990", "9.9", enclosure("https:///c.deb"))},
        {"a relative package", item("990", "9.9", enclosure("c.deb"))},
        {"no length", item("990", "9.9", enclosure("https://downloads.example/c.deb", ""))},
        {"a zero length", item("990", "9.9", enclosure("https://downloads.example/c.deb", "0"))},
        {"a negative length", item("990", "9.9", enclosure("https://downloads.example/c.deb", "-5"))},
        {"an absurd length",
         item("990", "9.9", enclosure("https://downloads.example/c.deb", "99999999999999999999"))},
        {"a length over the limit",
         item("990", "9.9", enclosure("https://downloads.example/c.deb", "268435457"))},
        {"no signature", item("990", "9.9", enclosure("https://downloads.example/c.deb", "5", ""))},
        {"a short signature", item("990", "9.9",
                                   enclosure("https://downloads.example/c.deb", "5",
                                             Base64::encode(QByteArray(63, 's')).toLatin1()))},
        {"a signature that is not base64",
         item("990", "9.9", enclosure("https://downloads.example/c.deb", "5", "!!"))},
        {"the version outside the namespace",
         "<item><version>990</version><corvelle:shortVersionString>9.9</corvelle:shortVersionString>" +
             enclosure() + "</item>"},
    };
    for (const Case& c : cases) {
        // A good item follows the bad one, so a size of 1 shows two things: the bad item is gone,
        // and it did not take the rest of the feed with it.
        EXPECT_TRUE(UpdateFeed::decode(feed(c.item + item("100", "1.0", enclosure()))).size() == 1) << c.name;
    }
}

TEST(UpdateFeed, ADocumentThatIsNotAnRssChannelIsRefused) {
    const QByteArray good = item("990", "9.9", enclosure());
    // Cutting off three bytes leaves the closing rss tag incomplete, and the appended element
    // makes a second root. The other documents are well-formed but of another kind, or have an
    // item that is never closed.
    const QByteArray cases[] = {
        "",
        "not xml",
        feed(good).chopped(3),
        feed(good) + "<more/>",
        R"(<rss version="0.91"><channel/></rss>)",
        R"(<feed xmlns="http://www.w3.org/2005/Atom"/>)",
        R"(<rss version="2.0"/>)",
        R"(<rss version="2.0"><channel><item></channel></rss>)",
    };
    for (const QByteArray& document : cases) {
        EXPECT_THROW(UpdateFeed::decode(document), DecodingError) << document.toStdString();
    }
    // A channel without items is a valid feed with nothing to offer, not an error.
    EXPECT_TRUE(UpdateFeed::decode(R"(<rss version="2.0"><channel/></rss>)").empty());
}

TEST(UpdateFeed, VersionsCompareNumberByNumber) {
    struct Case {
        const char* left;
        const char* right;
        int order;
    };
    // Missing parts count as 0, so "1" equals "1.0.0", and leading zeros do not matter. A part
    // that is not a number sorts below a number, and two such parts compare as text. The
    // twenty-digit pair is beyond the 64-bit range and differs in its last digit, so parts cannot
    // be compared by way of a 64-bit integer or a double.
    const Case cases[] = {
        {"1.0", "1.0", 0},  {"1", "1.0.0", 0},   {"1.10", "1.9", 1},
        {"2", "10", -1},    {"1.0.1", "1.0", 1}, {"007", "7", 0},
        {"1.a", "1.0", -1}, {"1.b", "1.a", 1},   {"99999999999999999999", "99999999999999999998", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateFeed::compareVersions(QString::fromLatin1(c.left), QString::fromLatin1(c.right)),
                  c.order)
            << c.left << " vs " << c.right;
        // Swapping the sides must flip the sign, which keeps the order usable for finding a
        // maximum.
        EXPECT_EQ(UpdateFeed::compareVersions(QString::fromLatin1(c.right), QString::fromLatin1(c.left)),
                  -c.order);
    }
}

TEST(UpdateFeed, TheNewestItemAboveTheRunningVersionCounts) {
    // "1.10" and "1.10.0" are equal as versions. Their display texts differ, so the test can tell
    // that the earlier item wins a tie.
    const std::vector<UpdateFeedItem> items =
        UpdateFeed::decode(feed(item("1.2", "1.2", enclosure()) + item("1.10", "1.10", enclosure()) +
                                item("1.10.0", "1.10 again", enclosure()) + item("1.3", "1.3", enclosure())));
    EXPECT_EQ(UpdateFeed::newestAbove(items, QStringLiteral("1.0"))->displayVersion, QStringLiteral("1.10"));
    EXPECT_EQ(UpdateFeed::newestAbove(items, QStringLiteral("1.9.9"))->displayVersion,
              QStringLiteral("1.10"));
    // The item has to be strictly newer: running 1.10 is not offered 1.10 again.
    EXPECT_EQ(UpdateFeed::newestAbove(items, QStringLiteral("1.10")), std::nullopt);
    EXPECT_EQ(UpdateFeed::newestAbove({}, QStringLiteral("0")), std::nullopt);
}

} // namespace
} // namespace corvelle
