#pragma once

#include "kit/SettingsFormSection.h"

#include <QString>

class QLabel;

namespace corvelle {

class BundleInfo;
class SettingsActionButton;
class SettingsToggle;
class UpdateService;

// The form section "软件更新" of the general page: the running version, the automatic-notice switch and what
// it means, why updating is unavailable, a version waiting, the check button and the time of the last check.
// It follows every change the service publishes and changes the service only through its switch and its
// button.
class UpdateSettingsView : public SettingsFormSection {
    Q_OBJECT

public:
    // With the version of the program's own bundle.
    explicit UpdateSettingsView(UpdateService& updates, QWidget* parent = nullptr);
    UpdateSettingsView(UpdateService& updates, const BundleInfo& bundle, QWidget* parent = nullptr);

    UpdateService& updates() const { return updates_; }

    QLabel* versionLabel() const { return version_; }
    SettingsToggle* automaticToggle() const { return automatic_; }
    QLabel* messageLabel() const { return message_; }
    QWidget* availableRow() const { return availableRow_; }
    QLabel* availableLabel() const { return available_; }
    SettingsActionButton* checkButton() const { return check_; }
    QLabel* lastCheckLabel() const { return lastCheck_; }

private:
    void refresh();

    UpdateService& updates_;
    QLabel* versionTitle_;
    QLabel* version_;
    SettingsToggle* automatic_;
    QLabel* caption_;
    QLabel* message_;
    QWidget* availableRow_;
    QLabel* available_;
    SettingsActionButton* check_;
    QLabel* lastCheck_;
};

} // namespace corvelle
