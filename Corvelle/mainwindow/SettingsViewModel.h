#pragma once

#include "guides/UsageHelpContent.h"
#include "mainwindow/MainWindowPresentation.h"
#include "mainwindow/MainWindowText.h"
#include "mainwindow/SupportReminderRule.h"
#include "settings/LaunchItem.h"
#include "settings/PreferencesSection.h"
#include "settings/SettingsSection.h"
#include "store/LaunchItemIcon.h"
#include "wheel/Direction.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

class Store;
class SupportService;
struct Platform;

// What the support invitation asked to open once it has closed.
enum class SupportReminderDestination : std::uint8_t { support, feedback };

// The main window's state and what its controls do: which page and slot it shows, which sheet, popover or
// alert is asked for, and the actions of the toolbar, the footer, the slot editor and the sheets, all run
// against the store. It writes nothing until the user acts; the window's widgets read it and follow
// changed(). Lives as long as the main window, the rest of the process.
class SettingsViewModel : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Shows the wheel's preview.
        std::function<void()> preview;
        std::function<void()> feedback;
        std::function<void()> showSupport;
        std::function<void()> showAbout;
    };

    // The platform gives the key window and the Accessibility trust; it and the services outlive the model.
    SettingsViewModel(Store& store, SupportService& support, Platform& platform, Actions actions,
                      QObject* parent = nullptr);

    Store& store() const { return store_; }
    SupportService& support() const { return support_; }
    const Actions& actions() const { return actions_; }

    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    SettingsSection section() const { return section_; }
    void setSection(SettingsSection section);
    // Set while the preferences sheet is open, at this section.
    std::optional<PreferencesSection> preferencesSection() const { return preferencesSection_; }
    bool startWithShortcutEditor() const { return startWithShortcutEditor_; }
    bool openShortcutEditorAfterAuthorization() const { return openShortcutEditorAfterAuthorization_; }
    bool showHelp() const { return showHelp_; }
    void setShowHelp(bool show);
    // Set while the launch-item picker is open for this direction.
    std::optional<Direction> editingDirection() const { return editingDirection_; }
    bool showSupportReminder() const { return showSupportReminder_; }
    std::optional<SupportReminderDestination> reminderDestination() const { return reminderDestination_; }
    // A preparation of the invitation is running.
    bool hasReminderTask() const { return reminderTask_ != nullptr; }

    // The window's own controls are inert while the settings are being reset.
    bool isContentEnabled() const;
    // Nor can the page change while a shortcut is being recorded.
    bool isSectionPickerEnabled() const;
    ActivationStatus activationStatus() const;
    QString activationHint() const;
    QString statusToolTip() const;
    RunPauseLabel runPauseLabel() const;
    // The edited slot's entry under its display name, and its icon.
    std::optional<LaunchItem> slotItem() const;
    LaunchItemIcon slotIcon() const;
    // The wheel is called by the hyper key now.
    bool usesHyperKey() const;
    // What the help popover says for the settings in force.
    UsageHelpContent helpContent() const;

    // Toolbar, footer and slot editor.
    void togglePaused();
    void toggleHelp();
    void openPreferences(PreferencesSection section);
    void editSlot();

    // The help popover.
    void closeHelp();
    // Closes the popover; the guide review is asked for on a later turn of the event loop.
    void showGuideReviewFromHelp();
    void showSupportFromHelp();

    PresentationRequests presentationRequests() const;
    std::optional<MainWindowPresentation> nextPresentation(std::optional<MainWindowPresentation> shown) const;
    // The user asks to close the presentation (Esc, the close button); false when it must stay open.
    bool requestDismissal(MainWindowPresentation presentation);
    void presentationShown(MainWindowPresentation presentation);
    // The presentation has closed, however it was closed.
    void presentationClosed(MainWindowPresentation presentation);

    // The launch-item picker's outcomes for the slot it edits; assigned without validation.
    void savePickedItem(Direction direction, const LaunchItem& item);
    void removePickedItem(Direction direction);
    // The preferences sheet opens at this section.
    PreferencesSection preferencesSectionToOpen() const;
    void preferencesDone();
    void showApplicationShortcutsFromPreferences();
    // The first-run guide switches the page only.
    void showApplicationShortcutsFromFirstRun();
    void closeGuideReview();
    // The authorization guide: switches the hyper key on with the trust as it is now, if still asked to.
    void enableHyperKeyFromAuthorization();
    void cancelAuthorization();
    void useOrdinaryShortcutFromAuthorization();
    // The support invitation.
    std::int64_t reminderDays() const;
    bool reminderExistingInstallation() const;
    void closeReminder();
    void chooseSupportFromReminder();
    void chooseFeedbackFromReminder();

    // The window the view is shown in, by which the key window is recognised.
    void setWindow(QWindow* window);
    void cameOnScreen();
    void leftScreen();
    void windowBecameKey();
    SupportReminderSnapshot supportReminderSnapshot() const;
    bool canShowSupportReminder() const;
    // Starts the preparation of the invitation when it is due and may be shown.
    void considerSupportReminder();

Q_SIGNALS:
    // The model's state, or anything of the store it shows, changed.
    void changed();

private:
    struct ReminderTask {
        bool cancelled = false;
    };

    QCoro::Task<> prepareReminder(std::shared_ptr<ReminderTask> task);
    void setShowSupportReminder(bool show);
    void update(const std::function<void()>& change);

    Store& store_;
    SupportService& support_;
    Platform& platform_;
    Actions actions_;
    QPointer<QWindow> window_;

    Direction direction_ = Direction::north;
    SettingsSection section_ = SettingsSection::wheel;
    std::optional<PreferencesSection> preferencesSection_;
    bool startWithShortcutEditor_ = false;
    bool openShortcutEditorAfterAuthorization_ = false;
    bool showHelp_ = false;
    std::optional<Direction> editingDirection_;
    bool showSupportReminder_ = false;
    std::optional<SupportReminderDestination> reminderDestination_;
    std::shared_ptr<ReminderTask> reminderTask_;
};

} // namespace corvelle
