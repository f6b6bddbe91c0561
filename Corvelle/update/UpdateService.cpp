#include "update/UpdateService.h"

namespace corvelle {

UpdateService::UpdateService(QObject* parent) : QObject(parent) {}

void UpdateService::start() {}

void UpdateService::checkForUpdates() {}

void UpdateService::setAvailableVersion(const std::optional<QString>& version) {
    if (availableVersion_ == version) {
        return;
    }
    availableVersion_ = version;
    Q_EMIT availableVersionChanged(version);
}

void UpdateService::setCanCheckForUpdates(bool canCheck) {
    if (canCheckForUpdates_ == canCheck) {
        return;
    }
    canCheckForUpdates_ = canCheck;
    Q_EMIT canCheckForUpdatesChanged(canCheck);
}

} // namespace corvelle
