#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvelle {

// Whether a running application shows itself like an ordinary program (a taskbar entry), only in the
// background of its windows, or not at all.
enum class ActivationPolicy { regular, accessory, prohibited };

// A running application as the workspace reported it at one moment. Whether it is hidden or terminated is
// asked of the workspace again whenever it matters.
struct RunningApplication {
    qint64 processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QUrl> bundleURL;
    std::optional<QDateTime> launchDate;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;

    bool operator==(const RunningApplication&) const = default;
};

} // namespace corvelle
