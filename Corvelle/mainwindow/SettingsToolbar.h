#pragma once

#include "guides/UsageHelpContent.h"

#include <QWidget>

#include <optional>

namespace corvelle {

class HelpPopover;
class RunPauseControl;
class SettingsActionButton;
class SettingsSectionPicker;
class SettingsViewModel;

// The main window's toolbar row: the page switcher, the run/pause control on the wheel page, the help button
// with its popover and the preferences button. It reads the model and acts only on clicks.
class SettingsToolbar : public QWidget {
    Q_OBJECT

public:
    SettingsToolbar(SettingsViewModel& model, QWidget* parent = nullptr);

    SettingsSectionPicker* sectionPicker() const { return sectionPicker_; }
    RunPauseControl* runPause() const { return runPause_; }
    SettingsActionButton* helpButton() const { return helpButton_; }
    SettingsActionButton* preferencesButton() const { return preferencesButton_; }
    HelpPopover* helpPopover() const { return helpPopover_; }

    void refresh();

private:
    SettingsViewModel& model_;
    SettingsSectionPicker* sectionPicker_;
    QWidget* runPauseBox_;
    RunPauseControl* runPause_;
    SettingsActionButton* helpButton_;
    SettingsActionButton* preferencesButton_;
    HelpPopover* helpPopover_;
    std::optional<UsageHelpContent> shownHelp_;
};

} // namespace corvelle
