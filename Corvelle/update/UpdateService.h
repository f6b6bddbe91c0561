#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvelle {

// The self-update service as the application delegate and the windows see it: the version a scheduled check
// found, whether a check can run, and the hooks around an installation. This build has no update driver yet,
// so it offers no version, cannot check and never installs.
class UpdateService : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> availableVersion READ availableVersion NOTIFY availableVersionChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    explicit UpdateService(QObject* parent = nullptr);

    // Starts the scheduled checks, once.
    virtual void start();
    // A check the user asked for; nothing unless canCheckForUpdates().
    virtual void checkForUpdates();

    const std::optional<QString>& availableVersion() const { return availableVersion_; }
    bool canCheckForUpdates() const { return canCheckForUpdates_; }

    // Called just before an update is installed, and when an installation attempt ends without the program
    // being replaced.
    std::function<void()> willInstallUpdate;
    std::function<void()> didEndInstallationAttempt;

Q_SIGNALS:
    void availableVersionChanged(const std::optional<QString>& version);
    void canCheckForUpdatesChanged(bool canCheck);

protected:
    void setAvailableVersion(const std::optional<QString>& version);
    void setCanCheckForUpdates(bool canCheck);

private:
    std::optional<QString> availableVersion_;
    bool canCheckForUpdates_ = false;
};

} // namespace corvelle
