/*
 * Supplies the program's icon from the built-in resource, falling back to the desktop's icon for
 * the executable.
 */
#include "guides/ApplicationIcon.h"

#include "Workspace.h"

#include <QCoreApplication>
#include <QImageReader>

namespace corvelle {

QIcon ApplicationIcon::shared(const Workspace& workspace) {
    // Loaded once, so the workspace of the first call decides and later ones are ignored.
    static const QIcon icon = load(resource(), workspace);
    return icon;
}

QIcon ApplicationIcon::load(const QString& resource, const Workspace& workspace) {
    // QIcon does not report an unreadable file when constructed, hence the test beforehand.
    if (QImageReader reader(resource); reader.canRead()) {
        return QIcon(resource);
    }
    return workspace.icon(QCoreApplication::applicationFilePath());
}

} // namespace corvelle
