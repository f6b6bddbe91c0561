#include "Linux/SingleInstanceLock.h"

#include "foundation/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvelle {

SingleInstanceLock::SingleInstanceLock(const QString& path) : path_(path) {
    try {
        AtomicFile::createDirectories(QFileInfo(path).absolutePath(), 0700);
    } catch (const FileError&) {
        return;
    }
    // Never truncated on opening: the holder's identifier stays readable while a second copy looks. Not
    // inherited by children, so the watchdog never keeps the lock of a copy that died.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        return;
    }
    int locked = 0;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        state_ = errno == EWOULDBLOCK ? State::heldElsewhere : State::unavailable;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::held;
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        // The content is informative only; the lock decides.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.constData(), pid.size(), 0);
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

QString SingleInstanceLock::defaultPath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/instance.lock");
}

} // namespace corvelle
