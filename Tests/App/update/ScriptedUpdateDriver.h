#pragma once

#include "update/UpdateDriving.h"
#include "update/UpdateFramework.h"
#include "update/UpdateService.h"

#include <QVariantMap>

#include <stdexcept>

namespace corvelle::test {

// A driver whose state the test sets, telling the service of each change; it counts what it is asked.
class ScriptedUpdateDriver final : public UpdateDriving {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    bool sessionInProgress() const override { return session; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return lastCheck; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool value) override {
        automatic = value;
        Q_EMIT changed();
    }
    void start() override {
        ++starts;
        if (failsToStart) {
            throw std::runtime_error("the updater cannot start");
        }
    }
    void checkForUpdates() override { ++checks; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }

    // Changes the state as the updater would, and says so.
    void update(bool canCheckNow) {
        canCheck = canCheckNow;
        Q_EMIT changed();
    }

    bool canCheck = true;
    bool session = false;
    std::optional<QDateTime> lastCheck;
    bool automatic = false;
    bool failsToStart = false;
    int starts = 0;
    int checks = 0;
    int backgroundChecks = 0;
};

// A bundle whose update configuration is usable, for a feed at the URL.
inline QVariantMap
configuredBundle(const QString& feedURL = QStringLiteral("https://updates.example/feed.xml")) {
    return {{QStringLiteral("CorvelleUpdateFeedURL"), feedURL},
            {QStringLiteral("CorvelleUpdatePublicKey"),
             QStringLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=")},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")}};
}

} // namespace corvelle::test
