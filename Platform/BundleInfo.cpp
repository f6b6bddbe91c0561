#include "BundleInfo.h"

#include "foundation/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <utility>

namespace corvelle {

BundleInfo::BundleInfo(QJsonObject dictionary, QString resourceFolder)
    : dictionary_(std::move(dictionary)), resourceFolder_(std::move(resourceFolder)) {}

const BundleInfo& BundleInfo::main() {
    static const BundleInfo info = [] {
        const QString override = qEnvironmentVariable("CORVELLE_BUNDLE_INFO");
        return load(override.isEmpty() ? QStringLiteral(":/Info.json") : override);
    }();
    return info;
}

BundleInfo BundleInfo::load(const QString& path) {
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
    return BundleInfo(bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject(), folder);
}

std::optional<QString> BundleInfo::string(const QString& key) const {
    const QJsonValue value = dictionary_.value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

bool BundleInfo::boolean(const QString& key) const {
    return dictionary_.value(key).toBool(false);
}

} // namespace corvelle
