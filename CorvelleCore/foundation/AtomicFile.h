#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <sys/types.h>

namespace corvelle {

class FileError : public std::runtime_error {
public:
    FileError(const QString& path, int errorNumber);
    QString path;
    int errorNumber;
};

namespace AtomicFile {

// Writes through a temporary file in the same folder, created with the final mode, then fsync and rename,
// so a reader sees the old or the new content and a failure leaves the old file untouched. Without a mode
// an existing file keeps its mode and a new one gets the default of the umask.
void write(const QString& path, const QByteArray& data, std::optional<mode_t> mode = std::nullopt);

// The file that a path names once the symbolic links of its last component are followed (a relative target
// counts from the link's folder), the path itself when it names no link; writing there replaces the linked
// file and keeps the link. The target need not exist. Throws FileError for a loop of links.
QString linkTarget(const QString& path);

// Creates the folder and every missing parent with the given mode; existing folders are left as they are.
void createDirectories(const QString& path, mode_t mode = 0755);

} // namespace AtomicFile
} // namespace corvelle
