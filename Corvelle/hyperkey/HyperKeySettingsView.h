#pragma once

#include "keys/HyperKeyRecorder.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace corvelle {

class AccessibilityTrust;
class HyperKeyController;
class HyperKeyShortcutUsageView;
class OriginalKeyTapSettingsView;
class SettingsActionButton;
class SettingsDisclosure;
class SettingsSegmentedControl;
class SettingsToggle;
class Store;
class SymbolIcon;

// The hyper key's settings: the switch, its state and the permission it waits for, the source key (a preset
// or a recorded key), how it calls the wheel, the double tap and the modifiers it stands for. It changes only
// the store's configuration and asks the controller to check again.
class HyperKeySettingsView : public QWidget {
    Q_OBJECT

public:
    // The source recorder reads its keys in the layout that the source gives when a recording starts.
    HyperKeySettingsView(Store& store, HyperKeyController& controller, AccessibilityTrust& trust,
                         KeyboardLayout::Source keyboardLayout, QWidget* parent = nullptr);
    ~HyperKeySettingsView() override;

    // The source picker's value: "custom" while the recorder row is wanted or the source is no preset, else
    // the source's key code in decimal. Setting a preset's code makes that preset the source.
    QString sourceChoice() const;
    void setSourceChoice(const QString& value);

    SettingsToggle* enableToggle() const { return toggle_; }
    QComboBox* sourcePicker() const { return sourcePicker_; }
    HyperKeyRecorder::Button* sourceRecorder() const { return recorder_; }
    SettingsDisclosure* usageDisclosure() const { return usageDisclosure_; }
    HyperKeyShortcutUsageView* usageView() const { return usageView_; }
    OriginalKeyTapSettingsView* doubleTapView() const { return doubleTapView_; }
    SettingsSegmentedControl* triggerControl() const { return triggerControl_; }
    QString triggerCaption() const;

public Q_SLOTS:
    void refresh();

private:
    template <typename Change> void changeHyperKey(Change change);
    bool showsCustomSource() const;

    Store& store_;
    HyperKeyController& controller_;
    AccessibilityTrust& trust_;
    bool customSource_ = false;

    SettingsToggle* toggle_;
    QLabel* caption_;
    QWidget* enabledSection_;
    SymbolIcon* statusIcon_;
    QLabel* statusLabel_;
    QWidget* permissionSection_;
    QLabel* pendingSourceTitle_;
    QLabel* pendingSource_;
    SettingsActionButton* authorize_;
    SettingsActionButton* recheck_;
    QLabel* permissionCaption_;
    QWidget* settingsSection_;
    QLabel* sourceTitle_;
    QComboBox* sourcePicker_;
    QLabel* sourceCaption_;
    QWidget* customRow_;
    QLabel* customTitle_;
    HyperKeyRecorder::Button* recorder_;
    QLabel* customCaption_;
    QLabel* triggerTitle_;
    SettingsSegmentedControl* triggerControl_;
    QLabel* triggerCaption_;
    OriginalKeyTapSettingsView* doubleTapView_;
    HyperKeyShortcutUsageView* usageView_;
    SettingsDisclosure* usageDisclosure_;
    SettingsActionButton* recheckKey_;
};

} // namespace corvelle
