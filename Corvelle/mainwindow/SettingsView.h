#pragma once

#include "mainwindow/MainWindowPresentation.h"
#include "mainwindow/SettingsViewModel.h"
#include "mainwindow/SheetPresenter.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace corvelle {

class ApplicationShortcutsView;
class MessageAlertPresenter;
class SettingsFooter;
class SettingsToolbar;
class SlotEditorView;
class Store;
class SupportService;
class UpdateService;
class WheelDiagram;
struct Platform;

// The main window's content, its home page: the toolbar, the storage warning, and the wheel page (the wheel
// diagram beside the slot editor, over the footer with the status line) or the application-shortcuts page.
// Over it, one at a time, the sheets and the alert that its model asks for. It observes the store and the
// services and never owns them; showing it writes nothing.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    using Actions = SettingsViewModel::Actions;

    static constexpr QSize contentSize{800, 510};

    // The platform gives the key window, the Accessibility trust and the keyboard layout; `alerts` shows the
    // store's message. All of them outlive the view.
    SettingsView(Store& store, UpdateService& updates, SupportService& support, Actions actions,
                 Platform& platform, MessageAlertPresenter& alerts, QWidget* parent = nullptr);
    ~SettingsView() override;

    Store& store() const { return model_.store(); }
    UpdateService& updates() const { return updates_; }
    SupportService& support() const { return model_.support(); }
    const Actions& actions() const { return model_.actions(); }
    SettingsViewModel& model() { return model_; }

    SettingsToolbar* toolbar() const { return toolbar_; }
    SettingsFooter* footer() const { return footer_; }
    WheelDiagram* diagram() const { return diagram_; }
    SlotEditorView* slotEditor() const { return slotEditor_; }
    ApplicationShortcutsView* applicationShortcuts() const { return applicationShortcuts_; }
    QWidget* storageWarning() const { return storageWarning_; }
    // What is shown over the content, and its window: a sheet or the alert.
    std::optional<MainWindowPresentation> presented() const { return presenter_.presented(); }
    QDialog* presentedWindow() const { return presenter_.presentedWindow(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeWheelPage();
    void refresh();
    QDialog* makePresentation(MainWindowPresentation presentation);

    UpdateService& updates_;
    Platform& platform_;
    MessageAlertPresenter& alerts_;
    SettingsViewModel model_;

    QWidget* content_;
    SettingsToolbar* toolbar_;
    QWidget* storageWarning_;
    QLabel* storageWarningText_;
    QStackedWidget* pages_;
    QWidget* wheelPage_;
    WheelDiagram* diagram_;
    SlotEditorView* slotEditor_;
    SettingsFooter* footer_;
    ApplicationShortcutsView* applicationShortcuts_;
    Direction shownDirection_ = Direction::north;

    SheetPresenter<MainWindowPresentation> presenter_;
};

} // namespace corvelle
