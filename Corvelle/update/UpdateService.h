#pragma once

#include "kit/RepeatingTimer.h"
#include "update/UpdateDriving.h"
#include "update/UpdateFramework.h"
#include "update/UpdateInstallationIdentity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

class SilentUpdateQuerying;

// The program's side of the updater: checks the bundle's update configuration once, makes and starts the
// updater's driver once, publishes its state for the status item, the menus and the update section, sends
// the silent feed query with the installation identifier at start and daily while the updater's own
// scheduled checks do not run, turns updates found by scheduled checks into a reminder, and calls the hooks
// around an installation once per attempt. Every assignment of a published property notifies, also one that
// keeps the value. Lives on the GUI thread.
class UpdateService : public QObject, public UpdaterDelegate, public StandardUserDriverDelegate {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates NOTIFY
                   automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(std::optional<QDateTime> lastUpdateCheckDate READ lastUpdateCheckDate NOTIFY
                   lastUpdateCheckDateChanged)
    Q_PROPERTY(std::optional<QString> availableVersion READ availableVersion NOTIFY availableVersionChanged)
    Q_PROPERTY(
        std::optional<QString> availabilityMessage READ availabilityMessage NOTIFY availabilityMessageChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)

public:
    using DriverFactory =
        std::function<std::unique_ptr<UpdateDriving>(UpdaterDelegate&, StandardUserDriverDelegate&)>;

    struct Collaborators {
        // Default: SilentUpdateQuery with the bundle's version in its user agent.
        std::shared_ptr<SilentUpdateQuerying> silentQuery;
        // Default: "update-installation.json" in the data folder.
        std::unique_ptr<UpdateInstallationIdentifying> installationIdentity;
        // Starts the daily ticks; default RepeatingTimer::start.
        RepeatingTimerFactory scheduledChecks;
        // Makes the driver in start(); needed only when the configuration is usable.
        DriverFactory makeDriver;
    };

    static constexpr double silentCheckInterval = 86'400;

    static QString startFailedText() { return QStringLiteral("更新暂时不可用，请重新启动应用后重试。"); }

    // `info`: the bundle information. Touches no file and no network, and starts nothing.
    explicit UpdateService(const QVariantMap& info = {}, Collaborators collaborators = {},
                           QObject* parent = nullptr);
    ~UpdateService() override;

    // Makes and starts the driver once; nothing with a configuration issue, and a failed start may be tried
    // again.
    void start();
    // Takes over the driver's state.
    void refresh();
    // The silent query, unless the updater's own checks run or one is in flight.
    void checkSilentlyIfNeeded();
    // A check the user asked for, with the updater's windows; nothing unless canCheckForUpdates().
    void checkForUpdates();
    // Nothing before a successful start.
    void setAutomaticallyChecksForUpdates(bool automatic);

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    bool automaticallyChecksForUpdates() const { return automaticallyChecksForUpdates_; }
    const std::optional<QDateTime>& lastUpdateCheckDate() const { return lastUpdateCheckDate_; }
    // A version a scheduled check found and the user has not yet attended to.
    const std::optional<QString>& availableVersion() const { return availableVersion_; }
    // Why updating is unavailable; none when it is available.
    const std::optional<QString>& availabilityMessage() const { return availabilityMessage_; }
    bool isRunning() const { return isRunning_; }
    UpdateDriving* driver() const { return driver_.get(); }

    // Set by the application shell: before an installation, and once an announced attempt has ended.
    std::function<void()> willInstallUpdate;
    std::function<void()> didEndInstallationAttempt;

    // The updater's delegate.
    QList<FeedParameter> feedParameters(bool sendingSystemProfile) override;
    void updaterWillInstallUpdate(const UpdateFeedItem& item) override;
    void updaterDidAbortWithError(const UpdateError& error) override;
    void updaterDidFinishUpdateCycle(UpdateCheck check, const std::optional<UpdateError>& error) override;

    // The user driver's delegate.
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    bool shouldHandleShowingScheduledUpdate(const UpdateFeedItem&, bool) override { return false; }
    void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateFeedItem& item,
                                 const UserUpdateState& state) override;
    void didReceiveUserAttentionForUpdate(const UpdateFeedItem& item) override;
    void willFinishUpdateSession() override;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool automatic);
    void lastUpdateCheckDateChanged(const std::optional<QDateTime>& date);
    void availableVersionChanged(const std::optional<QString>& version);
    void availabilityMessageChanged(const std::optional<QString>& message);
    void isRunningChanged(bool running);
    // After any of the above.
    void changed();

private:
    struct SilentCheck {
        bool cancelled = false;
    };

    QCoro::Task<> runSilentCheck(std::shared_ptr<SilentUpdateQuerying> query, QUrl url,
                                 std::shared_ptr<SilentCheck> handle);
    void endInstallationAttempt();
    void setCanCheckForUpdates(bool value);
    void setAutomaticallyChecks(bool value);
    void setLastUpdateCheckDate(const std::optional<QDateTime>& value);
    void setAvailableVersion(const std::optional<QString>& value);
    void setAvailabilityMessage(const std::optional<QString>& value);
    void setRunning(bool value);

    bool canCheckForUpdates_ = false;
    bool automaticallyChecksForUpdates_ = false;
    std::optional<QDateTime> lastUpdateCheckDate_;
    std::optional<QString> availableVersion_;
    std::optional<QString> availabilityMessage_;
    bool isRunning_ = false;

    bool installationPending_ = false;
    std::optional<QString> configurationIssue_;
    std::optional<QUrl> feedURL_;
    std::shared_ptr<SilentUpdateQuerying> silentQuery_;
    std::unique_ptr<UpdateInstallationIdentifying> installationIdentity_;
    RepeatingTimerFactory scheduledChecks_;
    DriverFactory makeDriver_;
    std::unique_ptr<UpdateDriving> driver_;
    std::unique_ptr<RepeatingTimer> silentCheckTicks_;
    std::shared_ptr<SilentCheck> silentCheckTask_;
    std::optional<QDateTime> lastSilentCheckDate_;
};

} // namespace corvelle
