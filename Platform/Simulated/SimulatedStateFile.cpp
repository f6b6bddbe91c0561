#include "SimulatedStateFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/RegularFile.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvelle {

namespace {

class Lock {
public:
    explicit Lock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            return;
        }
        int result = 0;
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
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    return file.write(bytes) == bytes.size() && file.flush();
}

QJsonObject SimulatedStateFile::readObject() const {
    const std::optional<QByteArray> content = read();
    return content ? QJsonDocument::fromJson(*content).object() : QJsonObject();
}

void SimulatedStateFile::updateObject(const std::function<void(QJsonObject&)>& edit) const {
    const bool written = update([&](const std::optional<QByteArray>& content) -> std::optional<QByteArray> {
        QJsonObject object = content ? QJsonDocument::fromJson(*content).object() : QJsonObject();
        edit(object);
        return QJsonDocument(object).toJson(QJsonDocument::Indented);
    });
    if (!written) {
        throw FileError(path_, EIO);
    }
}

} // namespace corvelle
