#pragma once

#include <QWidget>

class QLabel;

namespace corvelle {

class ActivityIndicator;
class AnalyticsSettingsView;
class PreferencesModel;
class SettingsActionButton;
class SettingsToggle;
class UpdateService;
class UpdateSettingsView;

// The general section: starting at login with the approval hint, the update and consent sections of their
// services, and the reset of all settings behind its confirmation.
class GeneralSettingsPage : public QWidget {
    Q_OBJECT

public:
    GeneralSettingsPage(PreferencesModel& model, UpdateService& updates, QWidget* parent = nullptr);

    SettingsToggle* loginToggle() const { return loginToggle_; }
    QWidget* approvalRow() const { return approvalRow_; }
    SettingsActionButton* openSettingsButton() const { return openSettings_; }
    UpdateSettingsView* updateSection() const { return updates_; }
    AnalyticsSettingsView* analyticsSection() const { return analytics_; }
    SettingsActionButton* resetButton() const { return resetButton_; }
    ActivityIndicator* resetProgress() const { return resetProgress_; }

public Q_SLOTS:
    void refresh();

private:
    QWidget* makeResetRow();

    PreferencesModel& model_;
    SettingsToggle* loginToggle_;
    QWidget* approvalRow_;
    QLabel* approvalText_;
    SettingsActionButton* openSettings_;
    UpdateSettingsView* updates_;
    AnalyticsSettingsView* analytics_;
    QLabel* resetTitle_;
    QLabel* resetCaption_;
    SettingsActionButton* resetButton_;
    ActivityIndicator* resetProgress_;
};

} // namespace corvelle
