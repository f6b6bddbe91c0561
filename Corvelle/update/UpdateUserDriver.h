#pragma once

#include "update/StandardUpdateUserDriver.h"

namespace corvelle {

// The standard user driver, except that feed and download errors of a session in which no update was found
// are acknowledged at once without a window.
class UpdateUserDriver final : public StandardUpdateUserDriver {
    Q_OBJECT

public:
    UpdateUserDriver(QString runningVersion, StandardUserDriverDelegate* delegate);

    // The error is of the framework's domain with code 1000, 1002 or 2001 and no update was found.
    static bool shouldSilence(const UpdateError& error, bool updateFound);

    // Whether an update was shown or its download began since the installation UI was last dismissed.
    bool updateFound() const { return updateFound_; }

    void showUpdateFound(const UpdateFeedItem& item, const UserUpdateState& state,
                         std::function<void(UpdateChoice)> reply) override;
    void showDownloadInitiated(std::function<void()> cancellation) override;
    void showUpdaterError(const UpdateError& error, std::function<void()> acknowledgement) override;
    void dismissUpdateInstallation() override;

private:
    bool updateFound_ = false;
};

} // namespace corvelle
