#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace corvelle::RegularFile {

enum class Links : std::uint8_t { follow, refuse };

// The whole content of a regular file. It is opened without blocking and checked with fstat, so a named
// pipe or a device in its place is refused at once instead of hanging the caller; with Links::refuse a
// symbolic link is refused too. None when the file is missing, is no regular file, holds more than
// maximumSize bytes or cannot be read.
std::optional<QByteArray> read(const QString& path, Links links = Links::follow,
                               qint64 maximumSize = std::numeric_limits<qint64>::max());

} // namespace corvelle::RegularFile
