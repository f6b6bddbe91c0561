#pragma once

#include <QIcon>
#include <QString>

#include <optional>

namespace corvelle {

// The picture of a launch item: one of the program's own symbols, which the view draws in its ink, or the
// file's icon from the workspace.
struct LaunchItemIcon {
    std::optional<QString> symbolName;
    QIcon image;
    QString accessibilityDescription;
};

} // namespace corvelle
