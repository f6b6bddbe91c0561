#include "hyperkey/RecoveryLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvelle {

std::optional<RecoveryLock> RecoveryLock::acquire(const QString& directory) {
    const QByteArray path = QFile::encodeName(directory + QStringLiteral("/recovery.lock"));
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return std::nullopt;
    }
    int result = 0;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return RecoveryLock(descriptor);
}

RecoveryLock::RecoveryLock(RecoveryLock&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

RecoveryLock::~RecoveryLock() {
    if (descriptor_ >= 0) {
        ::flock(descriptor_, LOCK_UN);
        ::close(descriptor_);
    }
}

} // namespace corvelle
