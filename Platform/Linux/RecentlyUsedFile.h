#pragma once

#include "DesktopEntryIndex.h"
#include "Workspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvelle {

// One application entry of a bookmark in recently-used.xbel: who opened the file, when last and how often.
struct RecentApplicationRecord {
    QString name;
    QString exec;
    std::optional<QDateTime> modified;
    qint64 count = 0;

    bool operator==(const RecentApplicationRecord&) const = default;
};

// The desktop's record of recently used files ($XDG_DATA_HOME/recently-used.xbel), read as a record of use of
// the applications that opened them.
class RecentlyUsedFile {
public:
    RecentlyUsedFile() = delete;

    static QString path();
    // The application entries of every bookmark, in file order; a damaged file gives those before the damage.
    static QList<RecentApplicationRecord> parse(const QByteArray& xml);
    // The use of each entry the records name: the newest modification as last use, the sum of the counts as
    // use count; most recently used first, then by path. With includeUnused every other entry follows by
    // path.
    static QList<ApplicationUsage> applicationUsage(const DesktopEntryIndex& index,
                                                    const QList<RecentApplicationRecord>& records,
                                                    bool includeUnused);
    // The same for the files and entries of this session.
    static QList<ApplicationUsage> read(bool includeUnused);
};

} // namespace corvelle
