#pragma once

#include "BundleInfo.h"
#include "Linux/SingleInstanceLock.h"
#include "app/AppWindows.h"
#include "store/Store.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSettings;
class QWidget;

namespace corvelle {

class ActivationPolicyRecorder;
class FeedbackStore;
class StatusItem;
class SupportService;
class UpdateService;
class WheelController;
struct Platform;

// The delegate's collaborators; each one left empty gets the program's own.
struct AppDelegateCollaborators {
    std::function<StoreCollaborators()> storeCollaborators;
    // Given the feedback service's address from the bundle information.
    std::function<std::unique_ptr<FeedbackStore>(const std::optional<QString>& endpoint)> makeFeedback;
    // Given whether the program had been launched before.
    std::function<std::unique_ptr<SupportService>(bool existingInstallation)> makeSupport;
    std::function<std::unique_ptr<UpdateService>()> makeUpdates;
    std::function<std::unique_ptr<WheelController>(Store& store)> makeWheel;
    std::optional<BundleInfo> bundleInfo;
    // The command line; the process's own when none.
    std::optional<QStringList> arguments;
    // The user defaults ("hasLaunched") as an INI file; the program's own settings when none.
    std::optional<QString> userDefaultsFile;
    std::optional<QString> instanceLockFile;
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
    explicit AppDelegate(Platform& platform, AppDelegateCollaborators collaborators = {},
                         QObject* parent = nullptr);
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
    // This copy found another one running and quit.
    bool isSecondCopy() const { return secondCopy_; }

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
    std::unique_ptr<UpdateService> updates_;
    std::unique_ptr<StatusItem> statusItem_;
    QList<QMenu*> mainMenu_;
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<WheelController> wheel_;
    std::unique_ptr<SingleInstanceLock> instanceLock_;
    std::optional<AppearanceMode> appearance_;
    bool statusMenuIsTracking_ = false;
    bool secondCopy_ = false;
    bool terminated_ = false;
};

} // namespace corvelle
