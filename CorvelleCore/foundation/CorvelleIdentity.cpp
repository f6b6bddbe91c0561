#include "foundation/CorvelleIdentity.h"

#include <QDir>

namespace corvelle {

QString CorvelleIdentity::applicationSupport() {
    // A function-local static is initialised exactly once, even when first read from several threads.
    static const QString folder = applicationSupport(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    return folder;
}

QString CorvelleIdentity::applicationSupport(const QString& xdgDataHome, const QString& home) {
    const QString dataHome =
        xdgDataHome.startsWith(QLatin1Char('/')) ? xdgDataHome : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QLatin1Char('/') + dataDirectoryName());
}

} // namespace corvelle
