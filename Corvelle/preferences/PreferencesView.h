#pragma once

#include "KeyboardLayout.h"
#include "kit/Sheet.h"
#include "mainwindow/SheetPresenter.h"
#include "preferences/PreferencesModel.h"

#include <QDialog>

#include <optional>

class QLabel;
class QScrollArea;

namespace corvelle {

class MessageAlertPresenter;
class PreferencesSidebar;
class SettingsActionButton;
class Store;
class UpdateService;
struct Platform;

// The preferences sheet over the main window: a header with "完成", the sidebar of the three sections, the
// chosen section's form under its title, and a footer with the autosave state and the credit and sponsor
// buttons. Over itself it shows the hyper-key guide, the reset confirmation and the store's message, one at a
// time. It is made afresh each time it opens; showing it writes nothing.
class PreferencesView : public Sheet {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{780, 650};

    // The platform gives the Accessibility trust, the login item, the key window and the keyboard layout;
    // `alerts` shows the store's message. All of them outlive the sheet.
    PreferencesView(Store& store, UpdateService& updates, PreferencesModel::Actions actions,
                    bool startWithShortcutEditor, PreferencesSection section, Platform& platform,
                    MessageAlertPresenter& alerts, QWidget* parent = nullptr);
    ~PreferencesView() override;

    PreferencesModel& model() { return model_; }
    SettingsActionButton* doneButton() const { return done_; }
    PreferencesSidebar* sidebar() const { return sidebar_; }
    QLabel* detailTitle() const { return detailTitle_; }
    QLabel* detailText() const { return detailText_; }
    // The form of the section shown; replaced when the section changes.
    QWidget* page() const { return page_; }
    QWidget* footer() const { return footer_; }
    QLabel* autosaveStatus() const { return autosaveStatus_; }
    SettingsActionButton* creditButton() const { return credit_; }
    SettingsActionButton* sponsorButton() const { return sponsor_; }
    std::optional<PreferencesPresentation> presented() const { return presenter_.presented(); }
    QDialog* presentedWindow() const { return presenter_.presentedWindow(); }

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override {}
    void start() override;
    void stop() override;

    QWidget* makeHeader();
    QWidget* makeMainRow();
    QWidget* makeFooter();
    void showSection();
    void refresh();
    QDialog* makePresentation(PreferencesPresentation presentation);

    Store& store_;
    UpdateService& updates_;
    Platform& platform_;
    MessageAlertPresenter& alerts_;
    PreferencesModel model_;

    QLabel* title_;
    SettingsActionButton* done_;
    QList<QWidget*> hairlines_;
    PreferencesSidebar* sidebar_;
    QLabel* detailTitle_;
    QLabel* detailText_;
    QScrollArea* scroll_;
    QWidget* page_ = nullptr;
    std::optional<PreferencesSection> shownSection_;
    QWidget* footer_;
    QLabel* autosaveStatus_;
    SettingsActionButton* credit_;
    SettingsActionButton* sponsor_;

    SheetPresenter<PreferencesPresentation> presenter_;
};

} // namespace corvelle
