/*
 * Replaces files atomically, resolves symbolic links and creates folder chains, reporting failures
 * as FileError with the path and errno. write() does not follow a link at its path, because rename
 * replaces the link itself; a caller that wants to keep the link passes the path through
 * linkTarget() first. write() also expects the folder to exist, which createDirectories() can
 * provide.
 */
#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

FileError::FileError(const QString& filePath, int number)
    : std::runtime_error(
          (filePath + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number))).toStdString()),
      path(filePath), errorNumber(number) {}

namespace {

mode_t defaultMode(const QByteArray& path) {
    struct stat existing {};
    if (::stat(path.constData(), &existing) == 0) {
        // Drops the file type bits and keeps the permissions: 0100600 becomes 0600.
        return existing.st_mode & 07777;
    }
    // umask can only be read by setting it, hence the swap to 0 and back. A mask of 022 then gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        // A write may take only part of the data: if 4 of 10 bytes are accepted, the next call
        // starts at offset 4 with 6 left.
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

namespace AtomicFile {

void write(const QString& path, const QByteArray& data, std::optional<mode_t> mode) {
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const mode_t finalMode = mode.value_or(defaultMode(target));

    QByteArray temporary = folder + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    // mkostemp replaces the X's in this buffer, so afterwards it holds the real name that unlink
    // and rename need.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throw FileError(path, errno);
    }
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw FileError(path, error);
    };
    // mkostemp creates the file as 0600, and fchmod sets the mode without regard to the umask. The
    // fsync must precede the rename, or a crash could leave the new name on incomplete content.
    if (::fchmod(fd, finalMode) != 0 || !writeAll(fd, data) || ::fsync(fd) != 0) {
        fail(errno);
    }
    // A failed close is not retried, so this path avoids fail(), which would close the descriptor
    // a second time. errno is saved first because unlink may change it.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throw FileError(path, error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throw FileError(path, error);
    }
    // Syncing the folder makes the rename itself durable. By now the new content is in place, so a
    // failure here is not reported.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

QString linkTarget(const QString& path) {
    // The kernel's own limit on links followed in one lookup.
    constexpr int maximumLinks = 40;
    QString current = path;
    // The extra pass examines the name reached after 40 links: a chain of 40 resolves, a 41st link
    // ends in ELOOP.
    for (int followed = 0; followed <= maximumLinks; ++followed) {
        const QByteArray native = QFile::encodeName(current);
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length =
            ::readlink(native.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0) {
            throw FileError(current, errno);
        }
        // readlink cuts a long target without an error, so a full buffer counts as too long.
        if (length >= target.size()) {
            throw FileError(current, ENAMETOOLONG);
        }
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        // A link /a/current to "b/file" gives /a/b/file. Any ".." is left for the kernel, since
        // removing it textually could go wrong across linked folders.
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).path() + QLatin1Char('/') + next;
    }
    throw FileError(path, ELOOP);
}

void createDirectories(const QString& path, mode_t mode) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString current;
    const QStringList components = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        current += QLatin1Char('/') + component;
        const QByteArray native = QFile::encodeName(current);
        // Trying mkdir before looking means that a folder created meanwhile by another process
        // simply shows up as EEXIST.
        if (::mkdir(native.constData(), mode) == 0) {
            // mkdir applies the umask; the asked mode is what callers rely on (0700 for private data).
            if (::chmod(native.constData(), mode) != 0) {
                throw FileError(current, errno);
            }
            continue;
        }
        if (errno != EEXIST) {
            throw FileError(current, errno);
        }
        struct stat existing {};
        // stat follows links, so a link to a folder is accepted as a parent.
        if (::stat(native.constData(), &existing) != 0) {
            throw FileError(current, errno);
        }
        if (!S_ISDIR(existing.st_mode)) {
            throw FileError(current, ENOTDIR);
        }
    }
}

} // namespace AtomicFile
} // namespace corvelle
