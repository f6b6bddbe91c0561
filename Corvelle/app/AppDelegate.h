#pragma once

#include "app/AppWindows.h"
#include "store/Store.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace corvelle {

class ActivationPolicyRecorder;
class ReopenChannel;
class FeedbackStore;
class MessageAlertPresenter;
class StatusItem;
class SupportService;
class UpdateService;
class WheelController;
struct Platform;

// The delegate's collaborators, every one of them required; AppServices gives the program's own.
struct AppDelegateCollaborators {
    std::function<std::unique_ptr<Store>()> makeStore;
    std::function<std::unique_ptr<FeedbackStore>()> makeFeedback;
    // Given whether the program had been launched before.
    std::function<std::unique_ptr<SupportService>(bool existingInstallation)> makeSupport;
    std::function<std::unique_ptr<UpdateService>()> makeUpdates;
    std::function<std::unique_ptr<WheelController>(Store& store)> makeWheel;
    QStringList arguments;
    // The user defaults ("hasLaunched").
    std::unique_ptr<QSettings> userDefaults;
    // The socket on which the running copy hears a second start; none without one.
    QString reopenSocket;
    ActivationPolicyRecorder* activation = nullptr;
    // Ends the event loop once termination has run.
    std::function<void()> exitRunLoop;
};

// The application's life cycle: it owns the store and the services, brings them up in order once launching
// has finished, keeps the status item with its menu and the main menu, opens the windows, and shuts
// everything down in order. Lives on the GUI thread for the life of the process.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Builds the store, the feedback store and the support service, in that order.
    AppDelegate(Platform& platform, AppDelegateCollaborators collaborators, QObject* parent = nullptr);
    ~AppDelegate() override;

    Store& store() const { return *store_; }
    FeedbackStore& feedback() const { return *feedback_; }
    SupportService& support() const { return *support_; }
    // Made on first use.
    UpdateService& updates();
    StatusItem* statusItem() const { return statusItem_.get(); }
    WheelController* wheel() const { return wheel_.get(); }
    AppWindows& windows() const { return *windows_; }
    const QList<QMenu*>& mainMenu() const { return mainMenu_; }
    bool statusMenuIsTracking() const { return statusMenuIsTracking_; }

    void applicationDidFinishLaunching();
    // Runs once, however the program ends.
    void applicationWillTerminate();

    // The status menu, rebuilt every time it opens.
    void menuNeedsUpdate();
    void menuWillOpen();
    void menuDidClose();
    bool validateMenuItem(const QAction* item);

    // The menu actions.
    void showSettings();
    void showFeedback();
    void showSupport();
    void showAbout();
    void previewWheel();
    void checkForUpdates();
    void toggleEnabled();
    void toggleHyperKey();
    // Saves everything, then terminates.
    void quit();
    void launchMenuItem(int tag);

private:
    QCoro::Task<> afterInitialSetup(std::function<void(AppDelegate&)> step);
    void terminate();
    void updateStatusItem(const std::optional<QString>& availableVersion);
    QWidget* makeSettingsView();
    void installMainMenu();
    void followAppearance();
    void dismissWheel();
    void saveEverything();
    bool hasLaunched() const;

    Platform& platform_;
    AppDelegateCollaborators collaborators_;
    std::unique_ptr<QSettings> defaults_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<FeedbackStore> feedback_;
    std::unique_ptr<SupportService> support_;
    // The one presenter of the store's message, for every window that shows it.
    std::unique_ptr<MessageAlertPresenter> alerts_;
    std::unique_ptr<UpdateService> updates_;
    std::unique_ptr<StatusItem> statusItem_;
    QList<QMenu*> mainMenu_;
    QList<QAction*> keyEquivalents_;
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<WheelController> wheel_;
    std::unique_ptr<ReopenChannel> reopen_;
    std::optional<AppearanceMode> appearance_;
    bool statusMenuIsTracking_ = false;
    bool terminated_ = false;
};

} // namespace corvelle
