#include "FileIcons.h"

#include "DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace corvelle {

namespace {

QIcon themeIcon(const QString& name) {
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

QIcon entryIcon(const QString& path) {
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    if (!entry || !entry->icon || entry->icon->isEmpty()) {
        return {};
    }
    const QString& icon = *entry->icon;
    if (QDir::isAbsolutePath(icon)) {
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    }
    return themeIcon(icon);
}

} // namespace

QIcon FileIcons::icon(const QString& path) {
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0) {
        if (QIcon icon = entryIcon(path); !icon.isNull()) {
            return icon;
        }
        if (QIcon icon = themeIcon(QStringLiteral("application-x-executable")); !icon.isNull()) {
            return icon;
        }
    }
    if (info.isDir()) {
        return themeIcon(QStringLiteral("folder"));
    }
    const QMimeType type = info.exists()
                               ? QMimeDatabase().mimeTypeForFile(info)
                               : QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
    if (QIcon icon = themeIcon(type.iconName()); !icon.isNull()) {
        return icon;
    }
    return themeIcon(type.genericIconName());
}

} // namespace corvelle
