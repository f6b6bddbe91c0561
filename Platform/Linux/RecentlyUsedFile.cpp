#include "RecentlyUsedFile.h"

#include "foundation/RegularFile.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace corvelle {

namespace {

const QString bookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");

// Files of a few megabytes are usual; a limit keeps a runaway file from filling memory.
constexpr qint64 maximumFileSize = 64 << 20;

std::optional<QDateTime> recordTime(const QXmlStreamAttributes& attributes) {
    const QString modified = attributes.value(QStringLiteral("modified")).toString();
    QDateTime time;
    if (!modified.isEmpty()) {
        time = QDateTime::fromString(modified, Qt::ISODateWithMs);
    } else {
        // Older writers kept seconds since 1970.
        bool ok = false;
        const qint64 seconds = attributes.value(QStringLiteral("timestamp")).toLongLong(&ok);
        if (ok) {
            time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        }
    }
    // Seconds beyond the dates QDateTime holds give an invalid time, which is no time of use.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

QString RecentlyUsedFile::path() {
    return DesktopEntryIndex::dataHome() + QStringLiteral("/recently-used.xbel");
}

QList<RecentApplicationRecord> RecentlyUsedFile::parse(const QByteArray& xml) {
    QList<RecentApplicationRecord> records;
    // The format is UTF-8; bytes that are not are read as replacement characters rather than costing the
    // reader the whole file.
    QXmlStreamReader reader(QString::fromUtf8(xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QStringLiteral("application") ||
            reader.namespaceUri() != bookmarkNamespace) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        RecentApplicationRecord record;
        record.name = attributes.value(QStringLiteral("name")).toString();
        record.exec = attributes.value(QStringLiteral("exec")).toString();
        record.modified = recordTime(attributes);
        // A record without a count stands for one use, as the format's own reader takes it.
        bool ok = true;
        const QStringView count = attributes.value(QStringLiteral("count"));
        record.count = count.isEmpty() ? 1 : std::max<qint64>(count.toLongLong(&ok), 0);
        if (!ok) {
            record.count = 0;
        }
        records.append(record);
    }
    return records;
}

QList<ApplicationUsage> RecentlyUsedFile::applicationUsage(const DesktopEntryIndex& index,
                                                           const QList<RecentApplicationRecord>& records,
                                                           bool includeUnused) {
    QList<ApplicationUsage> used;
    QHash<QString, qsizetype> positions;
    for (const RecentApplicationRecord& record : records) {
        const DesktopEntryIndex::Entry* entry = index.forRecentUse(record.name, record.exec);
        if (!entry) {
            continue;
        }
        auto position = positions.constFind(entry->path);
        if (position == positions.constEnd()) {
            position = positions.insert(entry->path, used.size());
            used.append(ApplicationUsage{entry->path, std::nullopt, 0});
        }
        ApplicationUsage& usage = used[*position];
        if (record.modified && (!usage.lastUsed || *record.modified > *usage.lastUsed)) {
            usage.lastUsed = record.modified;
        }
        usage.useCount = std::min(usage.useCount + record.count, std::numeric_limits<qint64>::max() / 2);
    }
    std::stable_sort(used.begin(), used.end(), [](const ApplicationUsage& a, const ApplicationUsage& b) {
        if (a.lastUsed.has_value() != b.lastUsed.has_value()) {
            return a.lastUsed.has_value();
        }
        if (a.lastUsed && *a.lastUsed != *b.lastUsed) {
            return *a.lastUsed > *b.lastUsed;
        }
        return a.path < b.path;
    });
    if (includeUnused) {
        QList<ApplicationUsage> unused;
        for (const DesktopEntryIndex::Entry& entry : index.entries()) {
            if (!positions.contains(entry.path)) {
                unused.append(ApplicationUsage{entry.path, std::nullopt, 0});
            }
        }
        std::sort(unused.begin(), unused.end(),
                  [](const ApplicationUsage& a, const ApplicationUsage& b) { return a.path < b.path; });
        used.append(unused);
    }
    return used;
}

QList<ApplicationUsage> RecentlyUsedFile::read(bool includeUnused) {
    const std::optional<QByteArray> xml =
        RegularFile::read(path(), RegularFile::Links::follow, maximumFileSize);
    return applicationUsage(DesktopEntryIndex::scan(), xml ? parse(*xml) : QList<RecentApplicationRecord>(),
                            includeUnused);
}

} // namespace corvelle
