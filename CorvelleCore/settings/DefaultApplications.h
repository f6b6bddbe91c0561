#pragma once

#include "settings/ApplicationCandidate.h"
#include "settings/LaunchItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace corvelle {

// Ranks the applications found on the system for the default wheel slots and the picker's suggestions. Both
// keep only user-facing application entries, each application once: the first occurrence wins.
class DefaultApplications {
public:
    DefaultApplications() = delete;

    // Exactly eight slots in direction order: the recently used applications (newest first), then the running
    // ones (most recently launched first), then the fallbacks in their order; empty slots fill up.
    static std::vector<std::optional<LaunchItem>> slots(const QList<ApplicationCandidate>& recent,
                                                        const QList<ApplicationCandidate>& running,
                                                        const QList<ApplicationCandidate>& fallback,
                                                        const std::optional<QString>& excluding);

    // Every acceptable application once: the used ones (by use count, then last use), the running ones, the
    // fallbacks, then the rest by path. The program itself is never suggested.
    static QList<LaunchItem> suggestions(const QList<ApplicationCandidate>& indexed,
                                         const QList<ApplicationCandidate>& running,
                                         const QList<ApplicationCandidate>& fallback);
};

} // namespace corvelle
