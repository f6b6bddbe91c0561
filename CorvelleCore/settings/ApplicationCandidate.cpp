#include "settings/ApplicationCandidate.h"

#include <algorithm>
#include <utility>

namespace corvelle {

ApplicationCandidate::ApplicationCandidate(LaunchItem item, std::optional<QString> bundleIdentifier,
                                           std::optional<QDateTime> lastUsed,
                                           std::optional<QDateTime> launchDate, bool isUserFacing,
                                           qint64 useCount)
    : item(std::move(item)), bundleIdentifier(std::move(bundleIdentifier)), lastUsed(std::move(lastUsed)),
      launchDate(std::move(launchDate)), isUserFacing(isUserFacing),
      useCount_(std::max<qint64>(useCount, 0)) {}

void ApplicationCandidate::setUseCount(qint64 count) {
    useCount_ = std::max<qint64>(count, 0);
}

} // namespace corvelle
