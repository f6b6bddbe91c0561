#include "update/UpdateUserDriver.h"

namespace corvelle {

UpdateUserDriver::UpdateUserDriver(QString runningVersion, StandardUserDriverDelegate* delegate)
    : StandardUpdateUserDriver(std::move(runningVersion), delegate) {}

bool UpdateUserDriver::shouldSilence(const UpdateError& error, bool updateFound) {
    return !updateFound && error.domain == UpdateError::frameworkDomain() &&
           (error.code == UpdateError::feedUnreadable || error.code == UpdateError::feedFailed ||
            error.code == UpdateError::downloadFailed);
}

void UpdateUserDriver::showUpdateFound(const UpdateFeedItem& item, const UserUpdateState& state,
                                       std::function<void(UpdateChoice)> reply) {
    updateFound_ = true;
    StandardUpdateUserDriver::showUpdateFound(item, state, std::move(reply));
}

void UpdateUserDriver::showDownloadInitiated(std::function<void()> cancellation) {
    updateFound_ = true;
    StandardUpdateUserDriver::showDownloadInitiated(std::move(cancellation));
}

void UpdateUserDriver::showUpdaterError(const UpdateError& error, std::function<void()> acknowledgement) {
    if (shouldSilence(error, updateFound_)) {
        acknowledgement();
        return;
    }
    StandardUpdateUserDriver::showUpdaterError(error, std::move(acknowledgement));
}

void UpdateUserDriver::dismissUpdateInstallation() {
    updateFound_ = false;
    StandardUpdateUserDriver::dismissUpdateInstallation();
}

} // namespace corvelle
