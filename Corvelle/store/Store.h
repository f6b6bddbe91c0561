#pragma once

#include "Platform.h"
#include "RunningApplication.h"
#include "SystemInfo.h"
#include "Workspace.h"
#include "analytics/AnalyticsService.h"
#include "applications/ApplicationSeed.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/KeyChord.h"
#include "keys/ShortcutRecordingMode.h"
#include "settings/ApplicationCandidate.h"
#include "settings/Configuration.h"
#include "settings/FirstRunDraft.h"
#include "settings/LaunchItem.h"
#include "store/LaunchItemIcon.h"
#include "store/Launcher.h"
#include "store/SettingsFile.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// The store's collaborators. The settings file, the services and the languages are required; each provider
// left empty works on the platform's workspace and the files.
struct StoreCollaborators {
    using SeedProvider = std::function<ApplicationSeed()>;
    using BrowserProvider = std::function<QCoro::Task<std::optional<ApplicationCandidate>>()>;
    using RecentProvider = std::function<QCoro::Task<QList<ApplicationCandidate>>()>;
    using CopyFile = SettingsFile::CopyFile;

    // The settings file; the other files of the store sit beside it.
    QString fileURL;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<HyperKeyController> hyperKey;
    // The user's languages, the most preferred first.
    QStringList preferredLanguages;
    // The running and fallback applications, at once.
    SeedProvider seed;
    // The default web browser, which goes before the fallbacks, found without blocking.
    BrowserProvider defaultWebBrowser;
    // The recently used applications, gathered without blocking.
    RecentProvider loadRecent;
    CopyFile copyFile;
};

// The program's centre, which the views observe: the current configuration, saved after every change, the
// user-visible messages and states, launching, and the operations that change more than one setting at once.
// Its parts do the work: SettingsFile the files, Launcher the launching, ConfigurationEdits the list edits.
// Lives on the GUI thread.
class Store : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvelle::Configuration config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(std::optional<QString> message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(std::optional<QString> persistenceError READ persistenceError NOTIFY persistenceErrorChanged)
    Q_PROPERTY(corvelle::ShortcutRecordingMode shortcutRecordingMode READ shortcutRecordingMode WRITE
                   setShortcutRecordingMode NOTIFY shortcutRecordingModeChanged)
    Q_PROPERTY(std::optional<QString> shortcutIssue READ shortcutIssue WRITE setShortcutIssue NOTIFY
                   shortcutIssueChanged)
    Q_PROPERTY(ShortcutIssues applicationShortcutIssues READ applicationShortcutIssues WRITE
                   setApplicationShortcutIssues NOTIFY applicationShortcutIssuesChanged)
    Q_PROPERTY(ShortcutIssues hyperApplicationShortcutIssues READ hyperApplicationShortcutIssues WRITE
                   setHyperApplicationShortcutIssues NOTIFY hyperApplicationShortcutIssuesChanged)
    Q_PROPERTY(bool showingSuperKeyGuide READ showingSuperKeyGuide WRITE setShowingSuperKeyGuide NOTIFY
                   showingSuperKeyGuideChanged)
    Q_PROPERTY(bool showingHyperKeyAuthorization READ showingHyperKeyAuthorization WRITE
                   setShowingHyperKeyAuthorization NOTIFY showingHyperKeyAuthorizationChanged)
    Q_PROPERTY(bool showingGuideReview READ showingGuideReview WRITE setShowingGuideReview NOTIFY
                   showingGuideReviewChanged)
    Q_PROPERTY(
        std::optional<corvelle::FirstRunDraft> firstRunDraft READ firstRunDraft NOTIFY firstRunDraftChanged)
    Q_PROPERTY(std::optional<QString> firstRunError READ firstRunError WRITE setFirstRunError NOTIFY
                   firstRunErrorChanged)
    Q_PROPERTY(
        bool isResettingConfiguration READ isResettingConfiguration NOTIFY isResettingConfigurationChanged)

public:
    using ShortcutIssues = QHash<QUuid, QString>;
    // Registers the activation hot key (none: unregisters it); false when the chord is taken.
    using ActivationRegistrar = std::function<bool(const std::optional<KeyChord>&)>;

    static constexpr int autosaveDelayMilliseconds = 180;

    // Loads the settings (backing up a file that cannot be read), restores an unfinished first-run draft
    // and, on the very first start, writes the settings at once and refines the slots in the background.
    // The platform outlives the store: the workspace and the hyper-key controller work on it.
    Store(Platform& platform, OperatingSystemVersion systemVersion, StoreCollaborators collaborators,
          QObject* parent = nullptr);
    ~Store() override;

    static QString settingsFileName() { return QStringLiteral("settings.json"); }
    static QString draftFileName() { return QStringLiteral("first-run-draft.json"); }
    static QString analyticsFileName() { return QStringLiteral("analytics.json"); }

    const Configuration& config() const { return config_; }
    // Stores the value as it is; the validated value reaches the file after the autosave delay.
    void setConfig(const Configuration& configuration);

    AnalyticsService& analytics() const { return *analytics_; }
    HyperKeyController& hyperKey() const { return *hyperKey_; }
    // The version of the system the program runs on, as the store was told at start.
    OperatingSystemVersion systemVersion() const { return systemVersion_; }
    Workspace& workspace() const { return *workspace_; }
    // For work that may outlive a call, such as the application pickers' queries.
    std::shared_ptr<Workspace> sharedWorkspace() const { return workspace_; }
    const QStringList& preferredLanguages() const { return preferredLanguages_; }
    // Names a stored key as the keyboard layout in use now types it, for every view that shows a stored chord
    // or key.
    KeyLabeler keyLabeler() const;
    QString fileURL() const { return settingsFile_.path(); }
    QString dataFolder() const { return settingsFile_.folder(); }
    // False once an unreadable settings file could not be backed up: no settings file is written again.
    bool canSave() const { return settingsFile_.canSave(); }

    const std::optional<QString>& message() const { return message_; }
    void setMessage(const std::optional<QString>& message);
    const std::optional<QString>& persistenceError() const { return persistenceError_; }
    ShortcutRecordingMode shortcutRecordingMode() const { return shortcutRecordingMode_; }
    void setShortcutRecordingMode(ShortcutRecordingMode mode);
    const std::optional<QString>& shortcutIssue() const { return shortcutIssue_; }
    void setShortcutIssue(const std::optional<QString>& issue);
    const ShortcutIssues& applicationShortcutIssues() const { return applicationShortcutIssues_; }
    void setApplicationShortcutIssues(const ShortcutIssues& issues);
    const ShortcutIssues& hyperApplicationShortcutIssues() const { return hyperApplicationShortcutIssues_; }
    void setHyperApplicationShortcutIssues(const ShortcutIssues& issues);
    bool showingSuperKeyGuide() const { return showingSuperKeyGuide_; }
    void setShowingSuperKeyGuide(bool showing);
    bool showingHyperKeyAuthorization() const { return showingHyperKeyAuthorization_; }
    void setShowingHyperKeyAuthorization(bool showing);
    bool showingGuideReview() const { return showingGuideReview_; }
    void setShowingGuideReview(bool showing);
    const std::optional<FirstRunDraft>& firstRunDraft() const { return firstRunDraft_; }
    const std::optional<QString>& firstRunError() const { return firstRunError_; }
    void setFirstRunError(const std::optional<QString>& error);
    bool isResettingConfiguration() const { return isResettingConfiguration_; }

    // Installed by the wheel controller while it runs.
    ActivationRegistrar registerActivationShortcut;

    // Whether the first-start slot refinement was started, and whether it is still running.
    bool hasInitialSetupTask() const { return hasInitialSetupTask_; }
    bool isInitialSetupRunning() const { return hasInitialSetupTask_ && !initialSetupFinished_; }
    // Returns once the first-start refinement has finished; at once when there is none.
    QCoro::Task<> waitForInitialSetup();

    // Writes the current configuration unless saving is suspended; the outcome shows in persistenceError.
    void save();
    // Keeps an unfinished first-run guide's choices in their own file; ignored after onboarding or for
    // invalid keys.
    void saveFirstRunDraft(const FirstRunDraft& draft);

    // Opens the item, or hides its application when that is in front and hiding applies. The wheel passes the
    // application that was in front before it appeared; none asks the workspace now.
    void launch(const LaunchItem& item, LaunchSource source,
                const std::optional<RunningApplication>& frontmostApplication = std::nullopt) {
        launcher_.launch(item, source, frontmostApplication);
    }
    QString displayName(const LaunchItem& item) { return launcher_.displayName(item); }
    // The "plus" symbol without an item; looked up once per target otherwise.
    LaunchItemIcon icon(const std::optional<LaunchItem>& item) { return launcher_.icon(item); }
    // The text that names the input calling the wheel, and the status item's tool tip built from it.
    QString activationLabel() const;
    QString activationToolTip() const;

    void setHyperKeyEnabled(bool enabled, bool permissionGranted);
    void useOrdinaryActivationShortcut();
    void completeOnboarding(bool enableHyperKey);
    // True when the guide's choices are in force and saved.
    bool finishFirstRun(const FirstRunDraft& draft, bool enableHyperKey, bool permissionGranted);
    void addApplicationShortcuts(const QList<QUrl>& urls);
    void moveApplicationShortcuts(const QSet<qsizetype>& positions, qsizetype destination);
    void moveApplicationShortcut(const QUuid& moved, const QUuid& target);
    // The conflict message, or none when the chord was stored; clearing is never refused.
    std::optional<QString> setApplicationShortcut(const std::optional<KeyChord>& chord, const QUuid& id);
    std::optional<QString> setHyperApplicationShortcut(const std::optional<KeyChord>& chord, const QUuid& id);

    // Fresh defaults with newly seeded slots, analytics and the first-run draft cleared; false when refused
    // or failed, with the reason in message.
    QCoro::Task<bool> resetConfiguration();

Q_SIGNALS:
    void configChanged();
    void messageChanged();
    void persistenceErrorChanged();
    void shortcutRecordingModeChanged();
    void shortcutIssueChanged();
    void applicationShortcutIssuesChanged();
    void hyperApplicationShortcutIssuesChanged();
    void showingSuperKeyGuideChanged();
    void showingHyperKeyAuthorizationChanged();
    void showingGuideReviewChanged();
    void firstRunDraftChanged();
    void firstRunErrorChanged();
    void isResettingConfigurationChanged();
    // Anything the views show changed, the hyper-key controller's state included.
    void changed();
    void initialSetupFinished();

private:
    Configuration freshConfiguration(const ApplicationSeed& seed,
                                     const QList<ApplicationCandidate>& recent) const;
    void loadFirstRunDraft();
    // The slots of fresh defaults once the default web browser and, at a first start, the recently used
    // applications are known, unless the user changed the slots meanwhile. A first start saves them and ends
    // the initial setup; defaults that stand in for an unreadable file wait for the next save.
    QCoro::Task<> refineInitialSlots(ApplicationSeed seed, std::int64_t revision, bool firstStart);
    void autosave();

    void clearFirstRunDraft();
    void replaceConfiguration(const Configuration& configuration);

    void setPersistenceError(const std::optional<QString>& error);
    void setFirstRunDraft(const std::optional<FirstRunDraft>& draft);
    void setIsResettingConfiguration(bool resetting);

    std::optional<QString> assignShortcut(const std::optional<KeyChord>& chord, const QUuid& id, bool hyper);

    std::shared_ptr<Workspace> workspace_;
    KeyboardLayout::Source keyboardLayout_;
    std::unique_ptr<HyperKeyController> hyperKey_;
    std::unique_ptr<AnalyticsService> analytics_;
    SettingsFile settingsFile_;
    Launcher launcher_;
    Configuration config_;
    std::optional<QString> message_;
    std::optional<QString> persistenceError_;
    ShortcutRecordingMode shortcutRecordingMode_ = ShortcutRecordingMode::none;
    std::optional<QString> shortcutIssue_;
    ShortcutIssues applicationShortcutIssues_;
    ShortcutIssues hyperApplicationShortcutIssues_;
    bool showingSuperKeyGuide_ = false;
    bool showingHyperKeyAuthorization_ = false;
    bool showingGuideReview_ = false;
    std::optional<FirstRunDraft> firstRunDraft_;
    std::optional<QString> firstRunError_;
    bool isResettingConfiguration_ = false;

    QTimer autosaveTimer_;
    std::int64_t slotsRevision_ = 0;
    OperatingSystemVersion systemVersion_;
    StoreCollaborators::SeedProvider applicationSeed_;
    StoreCollaborators::BrowserProvider defaultWebBrowser_;
    StoreCollaborators::RecentProvider recentApplications_;
    QStringList preferredLanguages_;
    bool hasInitialSetupTask_ = false;
    bool initialSetupFinished_ = false;
};

} // namespace corvelle
