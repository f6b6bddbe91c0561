#pragma once

#include "network/HttpClient.h"
#include "update/StandardUpdateUserDriver.h"
#include "update/UpdateFramework.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;
class QTimer;

namespace corvelle {

// The updater could not start: the bundle's feed or key is not usable.
class UpdaterStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The least self-update framework for this desktop. It reads the RSS feed, offers the newest item above the
// running version through its user driver, downloads the package into a private folder, checks its length
// and Ed25519 signature against the bundle's key before anything else, and hands only a verified package to
// the desktop's package installer through the opener. It never runs what it downloads. One update session
// runs at a time; the automatic-check setting, the last check's time and a skipped version are kept in the
// settings across runs. Lives on the GUI thread.
class Updater : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The bundle's feed URL and its public key, as standard base64 of 32 bytes.
        QString feedURL;
        QString publicKey;
        // Compared with the feed's versions.
        QString runningVersion;
        // Shown to the user.
        QString displayVersion;
        QString userAgent;
        // Where the automatic-check setting, the last check and a skipped version are kept.
        std::shared_ptr<QSettings> settings;
        // The private folder (0700) that downloaded packages are kept in until the installer has them.
        QString downloadFolder;
        // Hands a file to the desktop's handler for its type; false when that was refused.
        std::function<bool(const QUrl&)> open;
    };

    Updater(Options options, std::unique_ptr<StandardUpdateUserDriver> userDriver, UpdaterDelegate& delegate);
    ~Updater() override;

    // Reads the settings and starts the daily scheduled checks; throws UpdaterStartError.
    void start();

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    bool sessionInProgress() const { return sessionInProgress_; }
    std::optional<QDateTime> lastUpdateCheckDate() const { return lastUpdateCheckDate_; }
    bool automaticallyChecksForUpdates() const { return automaticallyChecksForUpdates_; }
    void setAutomaticallyChecksForUpdates(bool automatic);

    // With the user driver's windows; brings a waiting update to the front instead when one waits.
    void checkForUpdates();
    // Without windows: a found update goes to the user driver as a scheduled one.
    void checkForUpdatesInBackground();

    StandardUpdateUserDriver& userDriver() const { return *userDriver_; }

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void lastUpdateCheckDateChanged();

private:
    QCoro::Task<> runSession(UpdateCheck check);
    QCoro::Task<> install(UpdateFeedItem item, UpdateCheck check);
    // The feed's newest item for this check; throws UpdateError.
    QCoro::Task<std::optional<UpdateFeedItem>> fetchFeed(UpdateCheck check);
    // The verified package's file; throws UpdateError, or nothing when the user cancelled.
    QCoro::Task<std::optional<QString>> download(UpdateFeedItem item);
    QString storeDownload(const QByteArray& package);
    void fail(const UpdateError& error, UpdateCheck check);
    void endSession(UpdateCheck check, const std::optional<UpdateError>& error);
    void setCanCheck(bool canCheck);

    Options options_;
    std::unique_ptr<StandardUpdateUserDriver> userDriver_;
    UpdaterDelegate& delegate_;
    QByteArray publicKey_;
    QUrl feedURL_;
    HttpClient session_;
    std::unique_ptr<QTimer> schedule_;
    bool started_ = false;
    bool canCheckForUpdates_ = false;
    bool sessionInProgress_ = false;
    bool automaticallyChecksForUpdates_ = false;
    std::optional<QDateTime> lastUpdateCheckDate_;
    // The user's cancel of the running download.
    bool downloadCancelled_ = false;
};

} // namespace corvelle
