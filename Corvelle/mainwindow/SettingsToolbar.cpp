/*
 * Builds the toolbar row and keeps it in line with the model. Clicks change only the model, and
 * refresh() then brings the widgets to its state, so the owner must call refresh() after each
 * model change. The help popover runs both ways: the model's showHelp opens and hides it, and a
 * popover closed by the user reports back through dismissed.
 */
#include "mainwindow/SettingsToolbar.h"

#include "guides/UsageHelpView.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSectionPicker.h"
#include "mainwindow/HelpPopover.h"
#include "mainwindow/RunPauseControl.h"
#include "mainwindow/SettingsViewModel.h"

#include <QHBoxLayout>

namespace corvelle {

namespace {

SettingsActionButton* iconButton(const QString& name, const QString& symbol, QWidget* parent) {
    auto* button = new SettingsActionButton(
        name, {SettingsActionButtonStyle::Tone::quiet, SettingsActionButtonStyle::Size::icon}, parent);
    button->setSymbol(symbol, 15);
    button->setToolTip(plainToolTip(name));
    return button;
}

} // namespace

SettingsToolbar::SettingsToolbar(SettingsViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // The picker holds no section of its own here: it gets a reader and a writer for the model's
    // section.
    sectionPicker_ =
        new SettingsSectionPicker({[this] { return model_.section(); },
                                   [this](const SettingsSection& section) { model_.setSection(section); }},
                                  this);
    layout->addWidget(sectionPicker_, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    // The box carries the extra 8 pixels to the right of the control, so hiding the box removes
    // that gap along with the control.
    runPauseBox_ = new QWidget(this);
    auto* box = new QHBoxLayout(runPauseBox_);
    box->setContentsMargins(0, 0, 8, 0);
    runPause_ = new RunPauseControl(runPauseBox_);
    box->addWidget(runPause_);
    layout->addWidget(runPauseBox_, 0, Qt::AlignVCenter);
    connect(runPause_, &QAbstractButton::clicked, this, [this] { model_.togglePaused(); });

    helpButton_ = iconButton(QStringLiteral("使用帮助"), QStringLiteral("questionmark.circle"), this);
    layout->addWidget(helpButton_, 0, Qt::AlignVCenter);
    connect(helpButton_, &QAbstractButton::clicked, this, [this] { model_.toggleHelp(); });

    preferencesButton_ = iconButton(QStringLiteral("偏好设置"), QStringLiteral("gearshape"), this);
    layout->addWidget(preferencesButton_, 0, Qt::AlignVCenter);
    connect(preferencesButton_, &QAbstractButton::clicked, this,
            [this] { model_.openPreferences(PreferencesSection::controls); });

    // Runs at each opening and each refresh of the popover, so the help content is read from the
    // model at that moment. The callbacks hold the model and not the toolbar.
    helpPopover_ = new HelpPopover(
        [this](QWidget* popover) -> QWidget* {
            SettingsViewModel* owner = &model_;
            return new UsageHelpView(
                owner->helpContent(), [owner] { owner->closeHelp(); },
                [owner] { owner->showGuideReviewFromHelp(); }, [owner] { owner->showSupportFromHelp(); },
                popover);
        },
        this);
    // Without this, a click outside would close the popover while showHelp stayed true, and the
    // next refresh() would open it again.
    connect(helpPopover_, &HelpPopover::dismissed, this, [this] { model_.setShowHelp(false); });
    refresh();
}

// Can be called at any time and repeatedly. For the popover it compares what the model wants with
// what is on screen and acts only on a difference.
void SettingsToolbar::refresh() {
    sectionPicker_->setEnabled(model_.isSectionPickerEnabled());
    sectionPicker_->refresh();
    runPauseBox_->setVisible(model_.section() == SettingsSection::wheel);
    runPause_->setLabel(model_.runPauseLabel());
    // A toolbar that is not on screen gives the popover no place to open, so the request waits for
    // a refresh() made while it is visible.
    if (model_.showHelp() && isVisible()) {
        // The content is made afresh only when what it says changed.
        const UsageHelpContent help = model_.helpContent();
        if (!helpPopover_->isVisible()) {
            // popUp() makes the content itself, so a popover that was closed needs no comparison
            // with shownHelp_.
            helpPopover_->popUp(helpButton_);
        } else if (help != shownHelp_) {
            helpPopover_->refresh();
        }
        // Recorded after an opening too, so the next refresh() with equal content leaves the open
        // popover, and the focus inside it, alone.
        shownHelp_ = help;
    } else if (!model_.showHelp() && helpPopover_->isVisible()) {
        // Hiding emits dismissed as well, which sets showHelp to the false it already has.
        helpPopover_->hide();
    }
}

} // namespace corvelle
