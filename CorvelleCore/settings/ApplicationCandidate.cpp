/*
 * Clamps the use count at zero on both ways in, the constructor and the setter, so the private
 * field never goes negative: -3 becomes 0 and 5 stays 5.
 */
#include "settings/ApplicationCandidate.h"

#include <algorithm>
#include <utility>

namespace corvelle {

ApplicationCandidate::ApplicationCandidate(LaunchItem application, std::optional<QString> identifier,
                                           std::optional<QDateTime> used, std::optional<QDateTime> launched,
                                           bool userFacing, qint64 useCount)
    : item(std::move(application)), bundleIdentifier(std::move(identifier)), lastUsed(std::move(used)),
      launchDate(std::move(launched)), isUserFacing(userFacing), useCount_(std::max<qint64>(useCount, 0)) {}

void ApplicationCandidate::setUseCount(qint64 count) {
    useCount_ = std::max<qint64>(count, 0);
}

} // namespace corvelle
