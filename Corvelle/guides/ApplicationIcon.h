#pragma once

#include <QIcon>
#include <QString>

namespace corvelle {

class Workspace;

// The program's own icon for its windows' pictures of it: our resource, or, when that cannot be read, the
// icon the desktop shows for the running executable.
class ApplicationIcon {
public:
    ApplicationIcon() = delete;

    static QString resource() { return QStringLiteral(":/linux/com.marrowfell.corvelle.svg"); }

    // Made on first use and kept for the process.
    static QIcon shared(const Workspace& workspace);
    static QIcon load(const QString& resource, const Workspace& workspace);
};

} // namespace corvelle
