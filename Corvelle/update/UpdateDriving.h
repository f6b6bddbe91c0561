#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace corvelle {

// The updater as the update service sees it. changed() tells of every change of canCheckForUpdates,
// automaticallyChecksForUpdates and lastUpdateCheckDate.
class UpdateDriving : public QObject {
    Q_OBJECT

public:
    virtual bool canCheckForUpdates() const = 0;
    virtual bool sessionInProgress() const = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool automatic) = 0;

    // Throws when the updater cannot run.
    virtual void start() = 0;
    // With the updater's windows.
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;

Q_SIGNALS:
    void changed();
};

} // namespace corvelle
