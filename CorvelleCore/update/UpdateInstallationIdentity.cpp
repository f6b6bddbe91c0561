#include "update/UpdateInstallationIdentity.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/SecureRandom.h"
#include "foundation/UuidText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

namespace {

// The file's bytes, one more than the limit at most: enough to refuse a longer file unread. A named pipe or
// a device in its place is refused at once instead of blocking the caller.
QByteArray readHead(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw FileError(path, errno);
    }
    if (struct stat info{}; ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileError(path, EINVAL);
    }
    QByteArray data;
    char buffer[UpdateInstallationIdentity::maximumFileSize + 1];
    while (data.size() <= UpdateInstallationIdentity::maximumFileSize) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(path, error);
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

} // namespace

void UpdateInstallationIdentity::State::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("installationID").string(UuidText::upper(installationID));
    out.key("schemaVersion").integer(schemaVersion);
    out.endObject();
}

UpdateInstallationIdentity::State UpdateInstallationIdentity::State::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "update installation");
    State state;
    state.schemaVersion = Json::required(object, "schemaVersion", Json::toInteger<std::int64_t>);
    const QString text = Json::required(object, "installationID", Json::toString);
    const std::optional<QUuid> uuid = UuidText::parse(text);
    if (!uuid) {
        Json::fail("installationID", "not a UUID");
    }
    state.installationID = *uuid;
    return state;
}

QByteArray UpdateInstallationIdentity::State::encoded() const {
    return Json::encode(*this);
}

UpdateInstallationIdentity::State UpdateInstallationIdentity::State::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

UpdateInstallationIdentity::UpdateInstallationIdentity(QString fileURL) : fileURL_(std::move(fileURL)) {}

QString UpdateInstallationIdentity::identifier() {
    if (cachedIdentifier_) {
        return *cachedIdentifier_;
    }
    QByteArray data;
    try {
        data = readHead(fileURL_);
    } catch (const FileError& error) {
        if (error.errorNumber != ENOENT) {
            throw;
        }
        return create();
    }
    if (data.size() > maximumFileSize) {
        throw CorruptIdentityFileError();
    }
    const State state = State::decode(data);
    if (state.schemaVersion != 1) {
        throw CorruptIdentityFileError();
    }
    cachedIdentifier_ = UuidText::lower(state.installationID);
    return *cachedIdentifier_;
}

QString UpdateInstallationIdentity::create() {
    const State state{1, SecureRandom::uuid()};
    AtomicFile::createDirectories(QFileInfo(fileURL_).absolutePath(), 0700);
    AtomicFile::write(fileURL_, state.encoded(), 0600);
    cachedIdentifier_ = UuidText::lower(state.installationID);
    return *cachedIdentifier_;
}

} // namespace corvelle
