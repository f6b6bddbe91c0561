#pragma once

#include "update/UpdateFramework.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QProgressBar>

#include <functional>
#include <optional>

namespace corvelle {

// What the user chose in the window of a found update.
enum class UpdateChoice { install, remindLater, skip };

// The update framework's windows, each an ordinary non-modal dialog: the found update with its notes, the
// download's progress with a cancel button, that no update was found, and an error to acknowledge. One
// shows at a time. A scheduled check's update waits as a reminder when the delegate asks for one, and shows
// when the user next checks.
class StandardUpdateUserDriver : public QObject {
    Q_OBJECT

public:
    StandardUpdateUserDriver(QString runningVersion, StandardUserDriverDelegate* delegate);
    ~StandardUpdateUserDriver() override;

    // Closing the window counts as "稍后提醒".
    virtual void showUpdateFound(const UpdateFeedItem& item, const UserUpdateState& state,
                                 std::function<void(UpdateChoice)> reply);
    // Brings a found update to the front, also one that waits as a reminder.
    void showUpdateInFocus();
    void showUpdateNotFound(std::function<void()> acknowledgement);
    virtual void showDownloadInitiated(std::function<void()> cancellation);
    void showDownloadProgress(qint64 received, qint64 expected);
    virtual void showUpdaterError(const UpdateError& error, std::function<void()> acknowledgement);
    // Ends the session's windows, and forgets a waiting reminder.
    virtual void dismissUpdateInstallation();

    // The window on screen; none while nothing shows.
    QDialog* window() const { return window_; }

private:
    struct Waiting {
        UpdateFeedItem item;
        UserUpdateState state;
        std::function<void(UpdateChoice)> reply;
    };

    void presentFound();
    void present(QDialog* dialog, std::function<void()> closedByUser);
    void closeWindow();

    QString runningVersion_;
    StandardUserDriverDelegate* delegate_;
    std::optional<Waiting> waiting_;
    QPointer<QDialog> window_;
    QPointer<QProgressBar> progress_;
};

} // namespace corvelle
