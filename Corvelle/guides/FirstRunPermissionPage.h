#pragma once

#include <QWidget>

class QLabel;

namespace corvelle {

class FirstRunModel;
class SettingsDisclosure;
class WheelStyleSwatch;
namespace firstrun {
class LinkButton;
}

// The picture of the system settings' row of the program, with its switch on once the permission is granted.
class PermissionSwitchPicture : public QWidget {
    Q_OBJECT

public:
    explicit PermissionSwitchPicture(QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
};

// The last step: the summary of the choices, then for the ordinary chord how the wheel is used, and for the
// hyper key the notice that nothing needs the permission but the hyper key, two ways on without it, the
// picture of the settings with the program's switch, and help for a permission that does not take.
class FirstRunPermissionPage : public QWidget {
    Q_OBJECT

public:
    explicit FirstRunPermissionPage(FirstRunModel& model, QWidget* parent = nullptr);

    QLabel* keySummary() const { return keySummary_; }
    QWidget* ordinaryUsage() const { return ordinaryUsage_; }
    QWidget* hyperKeyParts() const { return hyperKeyParts_; }
    firstrun::LinkButton* customizeButton() const { return customize_; }
    firstrun::LinkButton* applicationShortcutsButton() const { return applicationShortcuts_; }
    QLabel* listCaption() const { return listCaption_; }
    QLabel* stateCaption() const { return stateCaption_; }
    QWidget* settingsRow() const { return settingsRow_; }
    PermissionSwitchPicture* switchPicture() const { return switch_; }
    QLabel* permissionNote() const { return note_; }
    SettingsDisclosure* troubleDisclosure() const { return trouble_; }
    firstrun::LinkButton* revealButton() const { return reveal_; }

public Q_SLOTS:
    void refresh();

private:
    FirstRunModel& model_;
    WheelStyleSwatch* swatch_;
    QLabel* styleTitle_;
    QLabel* keySummary_;
    QWidget* ordinaryUsage_;
    QWidget* hyperKeyParts_;
    QWidget* links_ = nullptr;
    firstrun::LinkButton* customize_ = nullptr;
    firstrun::LinkButton* applicationShortcuts_ = nullptr;
    QLabel* listCaption_;
    QLabel* stateCaption_;
    QWidget* settingsRow_;
    PermissionSwitchPicture* switch_;
    QLabel* note_ = nullptr;
    SettingsDisclosure* trouble_ = nullptr;
    firstrun::LinkButton* reveal_ = nullptr;
};

} // namespace corvelle
