#pragma once

#include "update/UpdateFeed.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace corvelle {

// An error of the update framework: its domain, a code and a sentence for the user.
struct UpdateError {
    enum Code {
        // The feed arrived but could not be read.
        feedUnreadable = 1000,
        // The feed could not be fetched.
        feedFailed = 1002,
        // The package could not be fetched or stored.
        downloadFailed = 2001,
        // The package's length or signature does not match the feed.
        signatureMismatch = 3001,
        // The desktop's installer did not take the package.
        installerUnavailable = 4000,
    };

    static QString frameworkDomain() { return QStringLiteral("com.marrowfell.corvelle.update"); }
    // The framework's error of that code with its sentence.
    static UpdateError framework(Code code);

    QString domain;
    int code = 0;
    QString message;
};

// Who started the check that found an update.
struct UserUpdateState {
    bool userInitiated = false;
};

enum class UpdateCheck { userInitiated, background };

// One extra query item of the framework's feed requests: "key", "value", "displayKey" and "displayValue".
using FeedParameter = QMap<QString, QString>;

// What the updater asks of and tells its host, on the GUI thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    // Added as query items to each feed request; only "key" and "value" are sent.
    virtual QList<FeedParameter> feedParameters(bool sendingSystemProfile) = 0;
    // Just before the verified package goes to the desktop's installer.
    virtual void updaterWillInstallUpdate(const UpdateFeedItem& item) = 0;
    virtual void updaterDidAbortWithError(const UpdateError& error) = 0;
    virtual void updaterDidFinishUpdateCycle(UpdateCheck check, const std::optional<UpdateError>& error) = 0;
};

// What the standard user driver asks of and tells its host, on the GUI thread.
class StandardUserDriverDelegate {
public:
    virtual ~StandardUserDriverDelegate() = default;
    virtual bool supportsGentleScheduledUpdateReminders() = 0;
    // Whether the driver shows an update found by a scheduled check itself, in a window.
    virtual bool shouldHandleShowingScheduledUpdate(const UpdateFeedItem& item, bool immediateFocus) = 0;
    virtual void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateFeedItem& item,
                                         const UserUpdateState& state) = 0;
    // The user turned to an update that waited as a reminder.
    virtual void didReceiveUserAttentionForUpdate(const UpdateFeedItem& item) = 0;
    virtual void willFinishUpdateSession() = 0;
};

} // namespace corvelle
