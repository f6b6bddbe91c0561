#pragma once

#include <QIcon>
#include <QString>

namespace corvelle {

// Icons of files as the desktop shows them.
class FileIcons {
public:
    FileIcons() = delete;

    // An application entry's own icon (a file or a name of the icon theme), else the icon of the file's type:
    // a folder, the type of its content, or a generic file for a path that does not exist.
    static QIcon icon(const QString& path);
};

} // namespace corvelle
