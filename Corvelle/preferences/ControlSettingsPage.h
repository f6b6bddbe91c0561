/*
 * Declares a page widget that keeps plain pointers to its rows, cards and labels and hands them
 * out through const accessors, so a part can be reached without searching the widget tree. Forward
 * declarations are enough because the class holds these types by pointer or reference; code that
 * uses a returned widget has to include that widget's own header. The page works on a
 * PreferencesModel it does not own, and refresh() is a public slot, so signals can be connected to
 * it directly.
 */
#pragma once

#include "KeyboardLayout.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace corvelle {

class AccessibilityTrust;
class HyperKeySettingsView;
class HyperKeyUsageHelpView;
class OrdinaryShortcutSettings;
class PreferencesModel;
class SettingsActionButton;
class SettingsDisclosure;
class SettingsFormSection;
class SettingsSegmentedControl;
class WheelActivationDelaySettingsView;
class WheelCancellationSettingsView;
class WheelCenterCancellationSettingsView;

// The keys-and-actions section: how the wheel is called (the hyper key, the ordinary chord and the delay,
// folded into one row with its warnings and hints), how a shown wheel is abandoned, what choosing the
// application in front does, and the way to the application shortcuts.
class ControlSettingsPage : public QWidget {
    Q_OBJECT

public:
    // The model is kept by reference and must outlive the page. The trust service and the layout
    // source have no field here.
    ControlSettingsPage(PreferencesModel& model, AccessibilityTrust& trust, KeyboardLayout::Source layouts,
                        QWidget* parent = nullptr);
    ~ControlSettingsPage() override;

    SettingsDisclosure* activationRow() const { return activationRow_; }
    SettingsDisclosure* cancellationRow() const { return cancellationRow_; }
    QWidget* shortcutIssueRow() const { return shortcutIssue_; }
    QWidget* recoveryIssueRow() const { return recoveryIssue_; }
    QWidget* permissionHint() const { return permissionHint_; }
    QWidget* statusHint() const { return statusHint_; }
    QLabel* statusText() const { return statusText_; }
    // Has no field behind it, unlike the accessors around it, hence no inline body.
    QLabel* activationFooter() const;
    HyperKeySettingsView* hyperKeySettings() const { return hyperKeySettings_; }
    HyperKeyUsageHelpView* hyperKeyHelp() const { return hyperKeyHelp_; }
    OrdinaryShortcutSettings* ordinaryShortcut() const { return ordinaryShortcut_; }
    WheelActivationDelaySettingsView* delaySettings() const { return delay_; }
    WheelCancellationSettingsView* cancellationSettings() const { return cancellation_; }
    WheelCenterCancellationSettingsView* centerCancellationSettings() const { return centerCancellation_; }
    SettingsSegmentedControl* hideFrontmostControl() const { return hideFrontmost_; }
    QAbstractButton* applicationShortcutsRow() const { return applicationShortcuts_; }

public Q_SLOTS:
    void refresh();

private:
    // Takes the two services as parameters because the page does not store them.
    QWidget* makeActivationContent(AccessibilityTrust& trust, KeyboardLayout::Source layouts);
    QWidget* makeHints();
    QWidget* makeFrontmostRow();

    PreferencesModel& model_;
    // None of these pointers has a default value, so the constructor must assign each one before
    // it is read.
    SettingsFormSection* activationSection_;
    SettingsDisclosure* activationRow_;
    HyperKeySettingsView* hyperKeySettings_;
    QWidget* hyperKeyHelpDivider_;
    HyperKeyUsageHelpView* hyperKeyHelp_;
    OrdinaryShortcutSettings* ordinaryShortcut_;
    WheelActivationDelaySettingsView* delay_;
    QWidget* shortcutIssue_;
    QLabel* shortcutIssueText_;
    QWidget* recoveryIssue_;
    QLabel* recoveryIssueText_;
    QWidget* hints_;
    QWidget* permissionHint_;
    QLabel* permissionText_;
    QWidget* statusHint_;
    QLabel* statusText_;
    SettingsDisclosure* cancellationRow_;
    WheelCancellationSettingsView* cancellation_;
    WheelCenterCancellationSettingsView* centerCancellation_;
    QLabel* frontmostTitle_;
    QLabel* frontmostCaption_;
    SettingsSegmentedControl* hideFrontmost_;
    QAbstractButton* applicationShortcuts_;
    // Starts out empty by itself, unlike the pointers above.
    QList<QWidget*> groups_;
};

} // namespace corvelle
