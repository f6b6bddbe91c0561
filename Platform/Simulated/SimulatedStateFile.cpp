/*
 * Reads and changes one state file, taking the lock beside it for each access. update() does a
 * whole read, change and write under a single lock, and updateObject() builds on it by decoding
 * the JSON object, letting the caller edit it and writing it back indented. append() adds bytes in
 * place instead of replacing the file. Read failures turn into empty results, while updateObject()
 * turns a failed write into an exception.
 */
#include "SimulatedStateFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvelle {

namespace {

// Holds the lock from construction to destruction; closing the descriptor releases it. Each Lock
// opens the file anew, and flock treats separate opens as rivals even within one process, so a
// change or edit callback that accesses the same state file again would wait forever.
class Lock {
public:
    explicit Lock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            return;
        }
        int result = 0;
        // A signal can interrupt the wait, which is then simply resumed.
        while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Lock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

QVariantMap objectOf(const std::optional<QByteArray>& content) {
    if (!content) {
        return {};
    }
    try {
        return Json::toVariant(Json::parseObject(*content).root()).toMap();
    } catch (const DecodingError&) {
        return {};
    }
}

std::optional<QByteArray> readFile(const QString& path) {
    return RegularFile::read(path);
}

} // namespace

SimulatedStateFile::SimulatedStateFile(const QString& folder, const QString& name)
    : path_(folder + QLatin1Char('/') + name) {}

std::optional<QByteArray> SimulatedStateFile::read() const {
    const Lock lock(path_ + QStringLiteral(".lock"));
    if (!lock.isHeld()) {
        return std::nullopt;
    }
    return readFile(path_);
}

bool SimulatedStateFile::update(
    const std::function<std::optional<QByteArray>(const std::optional<QByteArray>&)>& change) const {
    // The lock is on a separate file because the write replaces the state file itself: a lock on
    // the old file would not hold back a process that opens the new one.
    const Lock lock(path_ + QStringLiteral(".lock"));
    if (!lock.isHeld()) {
        return false;
    }
    const std::optional<QByteArray> content = change(readFile(path_));
    if (!content) {
        return true;
    }
    try {
        AtomicFile::write(path_, *content, 0600);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

bool SimulatedStateFile::append(const QByteArray& bytes) const {
    const Lock lock(path_ + QStringLiteral(".lock"));
    if (!lock.isHeld()) {
        return false;
    }
    // Created private, like every other file of the state, whatever the umask.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor once it has opened it; if that open
    // fails, it must be closed here.
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // Flushing here makes an error in the buffered write show in the result. The QFile is declared
    // after the lock, so it closes before the lock is released.
    return file.write(bytes) == bytes.size() && file.flush();
}

QVariantMap SimulatedStateFile::readObject() const {
    return objectOf(read());
}

void SimulatedStateFile::updateObject(const std::function<void(QVariantMap&)>& edit) const {
    const bool written = update([&](const std::optional<QByteArray>& content) -> std::optional<QByteArray> {
        QVariantMap object = objectOf(content);
        edit(object);
        Json::Writer out(Json::Writer::Layout::indented);
        out.variant(object);
        return out.take();
    });
    if (!written) {
        throw FileError(path_, EIO);
    }
}

bool SimulatedStateFile::flag(const QVariantMap& object, const QString& key, bool fallback) {
    const QVariant value = object.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

} // namespace corvelle
