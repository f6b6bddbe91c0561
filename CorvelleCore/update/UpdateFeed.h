#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace corvelle {

// One release of the update feed.
struct UpdateFeedItem {
    // What the user is shown, "9.9".
    QString displayVersion;
    // What is compared with the running version: dot-separated numbers.
    QString version;
    // The package, always an https URL with a host.
    QUrl url;
    // Its exact size in bytes, from 1 to UpdateFeed::maximumLength.
    qint64 length = 0;
    // The 64-byte Ed25519 signature of the whole package.
    QByteArray signature;
    // Plain text, never markup.
    std::optional<QString> releaseNotes;

    bool operator==(const UpdateFeedItem&) const = default;
};

// The update feed: an RSS 2.0 document whose items each carry, in the feed's own namespace, the version to
// compare and the version to show, and an enclosure with the package's https URL, its length and its
// signature. The description, when present, holds the release notes as plain text:
//
//     <rss version="2.0" xmlns:corvelle="urn:com.marrowfell.corvelle:update"><channel><item>
//       <corvelle:version>990</corvelle:version><corvelle:shortVersionString>9.9</corvelle:shortVersionString>
//       <description>…</description>
//       <enclosure url="https://…/corvelle_9.9_amd64.deb" length="123" corvelle:edSignature="…"/>
//     </item></channel></rss>
namespace UpdateFeed {

// The largest package an item may name: the download is held in memory until it has been checked.
constexpr qint64 maximumLength = 256 * 1024 * 1024;

QString namespaceURI();

// The items that carry everything an update needs, in feed order; an item lacking any of it is left out.
// Throws DecodingError when the document is not well-formed XML or not an RSS 2.0 channel.
std::vector<UpdateFeedItem> decode(const QByteArray& bytes);

// Compares dot-separated versions number by number, a missing number counting as 0; a part that is not a
// number compares below every number. Negative, zero or positive like strcmp.
int compareVersions(const QString& left, const QString& right);

// The item with the highest version above the running one; the first of equal ones.
std::optional<UpdateFeedItem> newestAbove(const std::vector<UpdateFeedItem>& items, const QString& running);

} // namespace UpdateFeed
} // namespace corvelle
