#pragma once

#include "update/UpdateDriving.h"
#include "update/Updater.h"

#include <memory>

namespace corvelle {

// The update service's driver over this desktop's updater and its user driver, which the updater keeps.
class UpdateFrameworkDriver final : public UpdateDriving {
    Q_OBJECT

public:
    // Builds the user driver, then the updater over it; nothing starts yet.
    UpdateFrameworkDriver(Updater::Options options, UpdaterDelegate& delegate,
                          StandardUserDriverDelegate& userDriverDelegate);

    bool canCheckForUpdates() const override { return updater_->canCheckForUpdates(); }
    bool sessionInProgress() const override { return updater_->sessionInProgress(); }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return updater_->lastUpdateCheckDate(); }
    bool automaticallyChecksForUpdates() const override { return updater_->automaticallyChecksForUpdates(); }
    void setAutomaticallyChecksForUpdates(bool automatic) override {
        updater_->setAutomaticallyChecksForUpdates(automatic);
    }

    void start() override { updater_->start(); }
    void checkForUpdates() override { updater_->checkForUpdates(); }
    void checkForUpdatesInBackground() override { updater_->checkForUpdatesInBackground(); }

    Updater& updater() const { return *updater_; }

private:
    std::unique_ptr<Updater> updater_;
};

} // namespace corvelle
