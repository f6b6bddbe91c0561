/*
 * Loads the program's information from a JSON object and answers typed reads from it. A file that
 * cannot be read or decoded becomes an empty dictionary, so callers meet missing keys and not an
 * error.
 */
#include "BundleInfo.h"

#include "foundation/Json.h"
#include "foundation/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace corvelle {

BundleInfo::BundleInfo(QVariantMap dictionary, QString resourceFolder)
    : dictionary_(std::move(dictionary)), resourceFolder_(std::move(resourceFolder)) {}

const BundleInfo& BundleInfo::main() {
    static const BundleInfo info = [] {
        // Read at the first call only, so a later change of the variable has no effect; an empty
        // value counts as unset.
        const QString override = qEnvironmentVariable("CORVELLE_BUNDLE_INFO");
        return load(override.isEmpty() ? QStringLiteral(":/Info.json") : override);
    }();
    return info;
}

BundleInfo BundleInfo::load(const QString& path) {
    // Worked out before reading, so resourcePath() keeps its folder even when the information
    // turns out empty.
    const QString folder = QFileInfo(path).path();
    std::optional<QByteArray> bytes;
    if (path.startsWith(u':')) {
        // Compiled into the program.
        QFile resource(path);
        if (resource.open(QIODevice::ReadOnly)) {
            bytes = resource.readAll();
        }
    } else {
        bytes = RegularFile::read(path);
    }
    if (!bytes) {
        return BundleInfo({}, folder);
    }
    try {
        return BundleInfo(Json::toVariant(Json::parseObject(*bytes).root()).toMap(), folder);
    } catch (const DecodingError&) {
        return BundleInfo({}, folder);
    }
}

std::optional<QString> BundleInfo::string(const QString& key) const {
    const QVariant value = dictionary_.value(key);
    // The stored type is checked because toString() would also turn a number or a Boolean into
    // text.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

bool BundleInfo::boolean(const QString& key) const {
    const QVariant value = dictionary_.value(key);
    // Without the type check, a text such as "true" or a non-zero number would convert to true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace corvelle
