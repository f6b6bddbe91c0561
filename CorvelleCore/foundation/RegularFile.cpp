/*
 * Opens a file, checks through the open descriptor that it is a regular one within the size limit,
 * and reads it to its end.
 */
#include "foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle::RegularFile {

namespace {

// Owns the descriptor and closes it on each return path; copying is disabled so that it is not
// closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<QByteArray> read(const QString& path, Links links, qint64 maximumSize) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0);
    const Descriptor file(::open(QFile::encodeName(path).constData(), flags));
    if (file.fd() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Asking the descriptor instead of the path ensures that the file checked is the file read.
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maximumSize) {
        return std::nullopt;
    }
    QByteArray bytes;
    // The size is just a hint: files under /proc report 0 and still have content, so the loop
    // reads until the end.
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        // The file may have grown since fstat.
        if (bytes.size() + n > maximumSize) {
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
}

} // namespace corvelle::RegularFile
