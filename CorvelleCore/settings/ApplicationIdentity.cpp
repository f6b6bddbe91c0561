#include "settings/ApplicationIdentity.h"

#include <QDir>
#include <QFileInfo>

namespace corvelle {

namespace {

QUrl resolved(const QUrl& url) {
    if (!url.isLocalFile()) {
        return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
    }
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    // A bundle that no longer exists has no links to resolve; its cleaned path still identifies it.
    return QUrl::fromLocalFile(canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical);
}

} // namespace

bool ApplicationIdentity::matches(const ApplicationIdentity& other) const {
    if (bundleIdentifier && other.bundleIdentifier) {
        return *bundleIdentifier == *other.bundleIdentifier;
    }
    if (!bundleURL || !other.bundleURL) {
        return false;
    }
    return resolved(*bundleURL) == resolved(*other.bundleURL);
}

} // namespace corvelle
