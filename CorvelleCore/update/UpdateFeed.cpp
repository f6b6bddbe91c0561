/*
 * Reads an RSS 2.0 update feed and picks the newest version above the running one. decode streams
 * through the first channel, readItem collects each item's raw texts in a Draft, and Draft::item
 * turns them into an UpdateFeedItem or drops the item. An unusable item costs just itself, while
 * broken XML refuses the whole feed. newestAbove then ranks items with compareVersions. The
 * signature is checked here for its form, not against downloaded bytes.
 */
#include "update/UpdateFeed.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace corvelle::UpdateFeed {

namespace {

// Digits with single dots between them: "1.2.10" passes, "1..2" and "1.2." do not. Each part is
// therefore a non-empty number when compareVersions splits an item's version.
bool isVersion(QStringView text) {
    if (text.isEmpty() || text.startsWith(u'.') || text.endsWith(u'.') || text.contains(u"..")) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

std::optional<qint64> byteCount(QStringView text) {
    // Fifteen digits are at most 999,999,999,999,999, far within qint64, so toLongLong cannot
    // overflow; leading zeros count towards the fifteen.
    if (text.isEmpty() || text.size() > 15 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const qint64 value = text.toLongLong();
    return value > 0 && value <= maximumLength ? std::optional(value) : std::nullopt;
}

// The texts of one item as the feed gives them. A field whose element or attribute is absent stays
// empty and makes item() return none, except releaseNotes, which is optional.
struct Draft {
    QString displayVersion;
    QString version;
    QString url;
    QString length;
    QString signature;
    std::optional<QString> releaseNotes;

    std::optional<UpdateFeedItem> item() const {
        UpdateFeedItem made;
        made.displayVersion = displayVersion.trimmed();
        made.version = version.trimmed();
        made.url = QUrl(url.trimmed(), QUrl::StrictMode);
        const std::optional<qint64> bytes = byteCount(QStringView(length).trimmed());
        const std::optional<QByteArray> signed_ = Base64::decode(QStringView(signature).trimmed());
        if (made.displayVersion.isEmpty() || !isVersion(made.version) || !made.url.isValid() ||
            made.url.scheme() != u"https" || made.url.host().isEmpty() || !bytes || !signed_ ||
            signed_->size() != 64) {
            return std::nullopt;
        }
        made.length = *bytes;
        made.signature = *signed_;
        made.releaseNotes = releaseNotes;
        return made;
    }
};

[[noreturn]] void refuse(const QXmlStreamReader& reader, std::string_view problem) {
    Json::fail(reader.hasError() ? reader.errorString().toStdString() : std::string("update feed"), problem);
}

// Expects the reader on the item's start tag and, in sound XML, leaves it on the matching end tag.
// Each branch must consume its element to the end, because readNextStartElement returns false at
// an end tag and would end the loop early. Of repeated elements the last one counts.
Draft readItem(QXmlStreamReader& reader) {
    Draft draft;
    while (reader.readNextStartElement()) {
        const bool ours = reader.namespaceUri() == namespaceURI();
        const bool plain = reader.namespaceUri().isEmpty();
        if (ours && reader.name() == u"version") {
            // A child element here raises a reader error, so decode refuses the whole feed.
            draft.version = reader.readElementText();
        } else if (ours && reader.name() == u"shortVersionString") {
            draft.displayVersion = reader.readElementText();
        } else if (plain && reader.name() == u"description") {
            draft.releaseNotes = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (plain && reader.name() == u"enclosure") {
            const QXmlStreamAttributes attributes = reader.attributes();
            draft.url = attributes.value(QString(), QStringLiteral("url")).toString();
            draft.length = attributes.value(QString(), QStringLiteral("length")).toString();
            draft.signature = attributes.value(namespaceURI(), QStringLiteral("edSignature")).toString();
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    return draft;
}

} // namespace

QString namespaceURI() {
    return QStringLiteral("urn:com.marrowfell.corvelle:update");
}

std::vector<UpdateFeedItem> decode(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    if (!reader.readNextStartElement() || reader.name() != u"rss" || !reader.namespaceUri().isEmpty() ||
        reader.attributes().value(QStringLiteral("version")) != u"2.0") {
        refuse(reader, "not an RSS 2.0 document");
    }
    std::vector<UpdateFeedItem> items;
    bool channel = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"channel" || !reader.namespaceUri().isEmpty() || channel) {
            reader.skipCurrentElement();
            continue;
        }
        channel = true;
        while (reader.readNextStartElement()) {
            if (reader.name() == u"item" && reader.namespaceUri().isEmpty()) {
                if (std::optional<UpdateFeedItem> item = readItem(reader).item()) {
                    items.push_back(std::move(*item));
                }
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // Whatever follows the root must be well-formed too.
    while (!reader.atEnd()) {
        reader.readNext();
    }
    // A reader error, such as a cut-off document, ends the loops above quietly. Testing here
    // discards the items gathered so far instead of returning a partial list.
    if (reader.hasError()) {
        refuse(reader, "not well-formed");
    }
    if (!channel) {
        refuse(reader, "no channel");
    }
    return items;
}

// Returns 1, 0 or -1, comparing part by part. "1.10" is above "1.9" because 10 exceeds 9, and
// "1.2" equals "1.2.0" because a missing part counts as 0.
int compareVersions(const QString& left, const QString& right) {
    const QStringList a = left.split(u'.');
    const QStringList b = right.split(u'.');
    const auto isNumber = [](const QString& part) {
        return !part.isEmpty() &&
               std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("0");
        const QString y = i < b.size() ? b[i] : QStringLiteral("0");
        const bool xNumber = isNumber(x);
        const bool yNumber = isNumber(y);
        if (xNumber != yNumber) {
            // A numeric part ranks above one with other characters, so "1.0" is above "1.0.beta":
            // the padded 0 meets "beta".
            return xNumber ? 1 : -1;
        }
        if (!xNumber) {
            if (const int order = x.compare(y); order != 0) {
                return order < 0 ? -1 : 1;
            }
            continue;
        }
        // Compared as digit strings, so that no number is too long.
        QStringView p = QStringView(x);
        QStringView q = QStringView(y);
        // The last digit is kept, so "000" becomes "0", not an empty string.
        while (p.size() > 1 && p.front() == u'0') {
            p = p.sliced(1);
        }
        while (q.size() > 1 && q.front() == u'0') {
            q = q.sliced(1);
        }
        // Without leading zeros the longer string is the larger number; at equal length, character
        // order is numeric order.
        if (p.size() != q.size()) {
            return p.size() < q.size() ? -1 : 1;
        }
        if (const int order = p.compare(q); order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<UpdateFeedItem> newestAbove(const std::vector<UpdateFeedItem>& items, const QString& running) {
    const UpdateFeedItem* newest = nullptr;
    for (const UpdateFeedItem& item : items) {
        // Both tests are strict: a version equal to the running one never qualifies, and of equal
        // versions the first in the list wins.
        if (compareVersions(item.version, running) > 0 &&
            (!newest || compareVersions(item.version, newest->version) > 0)) {
            newest = &item;
        }
    }
    return newest ? std::optional(*newest) : std::nullopt;
}

} // namespace corvelle::UpdateFeed
