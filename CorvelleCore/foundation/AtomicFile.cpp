#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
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
        return existing.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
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
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throw FileError(path, errno);
    }
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw FileError(path, error);
    };
    if (::fchmod(fd, finalMode) != 0 || !writeAll(fd, data) || ::fsync(fd) != 0) {
        fail(errno);
    }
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
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void createDirectories(const QString& path, mode_t mode) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString current;
    const QStringList components = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        current += QLatin1Char('/') + component;
        const QByteArray native = QFile::encodeName(current);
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
