#pragma once

#include "settings/LaunchItem.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvelle {

// One application found on the system, with what is known about its use.
struct ApplicationCandidate {
    ApplicationCandidate(LaunchItem item, std::optional<QString> bundleIdentifier,
                         std::optional<QDateTime> lastUsed, std::optional<QDateTime> launchDate,
                         bool isUserFacing, qint64 useCount);

    LaunchItem item;
    std::optional<QString> bundleIdentifier;
    std::optional<QDateTime> lastUsed;
    // Only for running applications.
    std::optional<QDateTime> launchDate;
    bool isUserFacing;

    qint64 useCount() const { return useCount_; }
    // A negative count is stored as 0.
    void setUseCount(qint64 count);

private:
    qint64 useCount_ = 0;
};

} // namespace corvelle
