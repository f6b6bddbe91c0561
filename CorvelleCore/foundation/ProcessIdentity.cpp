/*
 * Reads the boot identifier and a process's start time from the kernel's text under /proc, giving
 * nullopt when the text is unreadable or malformed.
 */
#include "foundation/ProcessIdentity.h"

#include "foundation/RegularFile.h"

#include <QList>

namespace corvelle::ProcessIdentity {

std::optional<QString> bootID() {
    const std::optional<QByteArray> text =
        RegularFile::read(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return QString::fromLatin1(text->trimmed());
}

std::optional<std::uint64_t> startTime(qint64 processIdentifier) {
    if (processIdentifier <= 0) {
        return std::nullopt;
    }
    const std::optional<QByteArray> stat =
        RegularFile::read(QStringLiteral("/proc/%1/stat").arg(processIdentifier));
    if (!stat) {
        return std::nullopt;
    }
    // The command name in parentheses may hold spaces and parentheses; the fields after it start with
    // field 3.
    const qsizetype close = stat->lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    // The list starts with field 3 at index 0, so field 22 is at index 19.
    constexpr qsizetype startTimeField = 22 - 3;
    // simplified() drops the space after the parenthesis, which would otherwise yield an empty
    // first entry.
    const QList<QByteArray> fields = stat->mid(close + 1).simplified().split(' ');
    bool ok = false;
    // With too few fields value() gives an empty array, and the conversion fails.
    const qulonglong ticks = fields.value(startTimeField).toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(ticks) : std::nullopt;
}

} // namespace corvelle::ProcessIdentity
