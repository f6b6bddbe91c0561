#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace corvelle {

// The identity file is too long or of another version; it is left as it is.
class CorruptIdentityFileError : public std::runtime_error {
public:
    CorruptIdentityFileError() : std::runtime_error("the update installation file is corrupt") {}
};

// The source of the random installation identifier that every update request carries.
class UpdateInstallationIdentifying {
public:
    virtual ~UpdateInstallationIdentifying() = default;
    // The identifier in lower case; throws when there is none to give.
    virtual QString identifier() = 0;
};

// The identifier kept in "update-installation.json": made by the first request of the installation's life,
// never changed, repaired or replaced afterwards. Used on the GUI thread only.
class UpdateInstallationIdentity final : public UpdateInstallationIdentifying {
public:
    static constexpr qsizetype maximumFileSize = 1024;

    static QString fileName() { return QStringLiteral("update-installation.json"); }

    // The file's content: one compact object.
    struct State {
        std::int64_t schemaVersion = 1;
        QUuid installationID;

        bool operator==(const State&) const = default;

        // The UUID is written in upper case and read in either.
        void toJson(Json::Writer& out) const;
        static State fromJson(const Json::Value& value);
        QByteArray encoded() const;
        // Throws DecodingError.
        static State decode(const QByteArray& bytes);
    };

    explicit UpdateInstallationIdentity(QString fileURL);

    const QString& fileURL() const { return fileURL_; }

    // Reads the file once, or creates it (folder 0700, file 0600 from the start) when there is none. Throws
    // FileError when it cannot be read or made, DecodingError when it is not a valid state, and
    // CorruptIdentityFileError when it is over 1024 bytes or of another version; nothing is cached then.
    QString identifier() override;

private:
    QString create();

    QString fileURL_;
    std::optional<QString> cachedIdentifier_;
};

} // namespace corvelle
