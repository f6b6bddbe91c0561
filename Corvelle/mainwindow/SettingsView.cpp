/*
 * Assembles the main window's content around one SettingsViewModel and shows sheets over it.
 * Widgets report input to the model, whose changed signal first runs refresh(), which pushes the
 * state back into the widgets, and then schedules the presenter. The presenter asks the model what
 * comes next, gets the dialog from makePresentation() and tells the model when it was shown and
 * closed. Since nearly all widgets and callbacks point into the model, it must be built before
 * them and outlive them.
 */
#include "mainwindow/SettingsView.h"

#include "Platform.h"
#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutsView.h"
#include "applications/LaunchItemPickerView.h"
#include "applications/SlotEditorView.h"
#include "guides/FirstRunSetupView.h"
#include "guides/SuperKeyOnboardingView.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "mainwindow/SettingsFooter.h"
#include "mainwindow/SettingsToolbar.h"
#include "preferences/PreferencesView.h"
#include "store/Store.h"
#include "support/SupportReminderView.h"
#include "wheel/WheelDiagram.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Presentation = MainWindowPresentation;

// The hairline between the diagram and the slot editor, fading out at both ends.
class Divider : public QWidget {
public:
    // The width leaves room for a half-pixel line, and the height is what the fade in paintEvent()
    // is spread over.
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 260); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor hairline = UiEnvironment::shared().colors().hairline;
        // The colour is full in the middle third only: at a height of 260 it fades in down to
        // about 87 and fades out from about 173.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(1.0 / 3, hairline);
        gradient.setColorAt(2.0 / 3, hairline);
        gradient.setColorAt(1, Qt::transparent);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel wide and centred in the widget's single one: 0.25 + 0.5 + 0.25 = 1.
        painter.fillRect(QRectF(0.25, 0, 0.5, height()), gradient);
    }
};

} // namespace

// Members are initialised in the order of their declaration, so model_ exists before presenter_,
// whose callbacks use it. The child widgets come later, in the body, which is why nothing may call
// refresh() before the end of the constructor.
SettingsView::SettingsView(Store& store, UpdateService& updates, SupportService& support, Actions actions,
                           Platform& platform, MessageAlertPresenter& alerts, QWidget* parent)
    : QWidget(parent), updates_(updates), platform_(platform), alerts_(alerts),
      model_(store, support, platform, std::move(actions)),
      presenter_(
          *this, alerts, MainWindowPresentation::alert,
          {.next =
               [this](std::optional<MainWindowPresentation> current) {
                   return model_.nextPresentation(current);
               },
           .make = [this](MainWindowPresentation presentation) { return makePresentation(presentation); },
           .shown = [this](MainWindowPresentation presentation) { model_.presentationShown(presentation); },
           .closed =
               [this](MainWindowPresentation presentation) { model_.presentationClosed(presentation); }}) {
    setFixedSize(contentSize);
    setAccessibleName(QStringLiteral("Corvelle"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All visible parts sit in this one widget, so that refresh() can disable them together and
    // the destructor can delete them together.
    content_ = new QWidget(this);
    outer->addWidget(content_);

    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new SettingsToolbar(model_, content_);
    auto* toolbarRow = new QHBoxLayout;
    toolbarRow->setContentsMargins(32, 20, 32, 10);
    toolbarRow->addWidget(toolbar_);
    layout->addLayout(toolbarRow);

    storageWarningText_ = settingsLabel(QString(), 13, QFont::Normal, true, nullptr);
    storageWarning_ =
        symbolLine(QStringLiteral("exclamationmark.triangle"), storageWarningText_, 13, 0, content_);
    storageWarning_->layout()->setContentsMargins(28, 0, 28, 8);
    layout->addWidget(storageWarning_);

    pages_ = new QStackedWidget(content_);
    pages_->addWidget(makeWheelPage());
    applicationShortcuts_ =
        new ApplicationShortcutsView(store, *platform_.accessibilityTrust, platform_.keyboardLayout, pages_);
    pages_->addWidget(applicationShortcuts_);
    layout->addWidget(pages_, 1);

    // Connected before the presenter's connection below. Qt calls slots in the order of
    // connection, so the widgets show the new state before a sheet is considered.
    connect(&model_, &SettingsViewModel::changed, this, &SettingsView::refresh);
    connect(&model_, &SettingsViewModel::changed, this, [this] { presenter_.schedule(); });
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SettingsView::refresh);
    refresh();
}

// Members are destroyed before the QWidget base deletes its children, so leaving content_ to the
// base would let toolbar, footer and diagram outlive the model they refer to. Disconnecting comes
// first, since a change signalled while the children go, such as by the closing help popover,
// would otherwise run refresh() on deleted widgets.
SettingsView::~SettingsView() {
    // The widgets read the model until they are gone; the model goes with the members.
    model_.disconnect(this);
    delete content_;
}

QWidget* SettingsView::makeWheelPage() {
    wheelPage_ = new QWidget(pages_);
    auto* page = new QVBoxLayout(wheelPage_);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* wheelRow = new QHBoxLayout;
    wheelRow->setContentsMargins(28, 0, 28, 0);
    wheelRow->setSpacing(22);
    // The diagram reads and writes the direction through this pair, so a pick in it goes to the
    // model and comes back through refresh().
    diagram_ = new WheelDiagram(model_.store(),
                                {[this] { return model_.direction(); },
                                 [this](const Direction& direction) { model_.setDirection(direction); }},
                                wheelPage_);
    diagram_->setFixedSize(380, 370);
    wheelRow->addWidget(diagram_, 0, Qt::AlignVCenter);
    wheelRow->addWidget(new Divider(wheelPage_), 0, Qt::AlignVCenter);
    // Unlike the diagram, the editor gets plain values, which refresh() must hand over anew after
    // each change.
    slotEditor_ = new SlotEditorView(
        model_.direction(), model_.slotItem(), model_.slotIcon(), [this] { model_.editSlot(); }, wheelPage_);
    // The stretch gives the editor's cell what the fixed parts leave of the row: 800 - 56 for
    // margins - 380 - 1 - 44 for spacing = 319 pixels.
    wheelRow->addWidget(slotEditor_, 1, Qt::AlignVCenter | Qt::AlignLeft);
    page->addLayout(wheelRow, 1);

    footer_ = new SettingsFooter(model_, wheelPage_);
    page->addWidget(footer_);
    return wheelPage_;
}

// Sets the whole view from the model and the environment instead of tracking what changed, so it
// serves the model, a colour change and showEvent() alike. It needs all child widgets to exist.
void SettingsView::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    content_->setEnabled(model_.isContentEnabled());
    toolbar_->refresh();

    // No value means that there is no error: the warning is hidden and its text emptied, so no old
    // message stays behind.
    const std::optional<QString>& persistenceError = model_.store().persistenceError();
    storageWarning_->setVisible(persistenceError.has_value());
    storageWarningText_->setText(persistenceError.value_or(QString()));
    setLineColor(storageWarning_, colors.warning);

    // The cast gives both branches of the conditional the same type, QWidget*.
    pages_->setCurrentWidget(model_.section() == SettingsSection::wheel
                                 ? wheelPage_
                                 : static_cast<QWidget*>(applicationShortcuts_));
    slotEditor_->setSlot(model_.direction(), model_.slotItem(), model_.slotIcon());
    // The diagram is refreshed only for a new direction, so a change of, say, the storage error
    // alone leaves it untouched. shownDirection_ starts at north; a model that starts there too
    // needs no refresh, as the diagram was only just built.
    if (model_.direction() != shownDirection_) {
        shownDirection_ = model_.direction();
        diagram_->refresh();
    }
    footer_->refresh();

    // Starts from the current palette, so roles other than these two keep their colours. Child
    // widgets inherit the result unless they set their own.
    QPalette colorsOfView = palette();
    colorsOfView.setColor(QPalette::WindowText, colors.primaryText);
    colorsOfView.setColor(QPalette::Highlight, colors.accent);
    setPalette(colorsOfView);
    update();
}

void SettingsView::paintEvent(QPaintEvent*) {
    const UiEnvironment& environment = UiEnvironment::shared();
    QPainter painter(this);
    painter.fillRect(rect(), environment.colors().windowBackground);
    QLinearGradient sheen(0, 0, 0, height());
    sheen.setColorAt(
        0, QColor::fromRgbF(1, 1, 1, environment.colorScheme() == ColorScheme::dark ? 0.015f : 0.28f));
    sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(rect(), sheen);
}

// Runs at each showing, not just the first, so the model hears of every return to the screen.
void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read here rather than in the constructor, where the view may not be in its final window yet
    // and that window may have no native handle.
    model_.setWindow(window()->windowHandle());
    model_.cameOnScreen();
    // The toolbar opens the help popover only while visible, so help that is still wanted from
    // before the showing appears through this call.
    refresh();
    // Asks again for a sheet or alert, as one may be due without any change in the model to
    // trigger it.
    presenter_.schedule();
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.leftScreen();
}

// Builds the dialog for one presentation over the view's top-level window. The callbacks capture
// the model's address and copies of values, never this function's locals by reference, because
// they run long after it has returned.
QDialog* SettingsView::makePresentation(MainWindowPresentation presentation) {
    QWidget* host = window();
    SettingsViewModel* model = &model_;
    Store& store = model_.store();
    // Wraps a sheet so that a request to dismiss it goes to the model along with which
    // presentation it concerns, and the model gives the answer.
    const auto asking = [model, presentation](Sheet* sheet) {
        sheet->setDismissRequest([model, presentation] { return model->requestDismissal(presentation); });
        return sheet;
    };
    switch (presentation) {
    case Presentation::launchItemPicker: {
        // Requires an editing direction in the model, as the optional is dereferenced unchecked.
        // The copy ties the sheet to this slot: saving or removing still hits it if the model's
        // editing direction changes meanwhile.
        const Direction direction = *model_.editingDirection();
        return asking(new LaunchItemPickerView(
            store, direction, store.config().slots.at(direction.rawValue()),
            [model, direction](const LaunchItem& item) { model->savePickedItem(direction, item); },
            [model, direction] { model->removePickedItem(direction); }, OpenPanel::fileDialog(), host));
    }
    case Presentation::preferences:
        // Preview, about and support are the caller's own actions passed straight through;
        // finishing and the jump to the application shortcuts go through the model.
        return asking(new PreferencesView(
            store, updates_,
            {.preview = model_.actions().preview,
             .onDone = [model] { model->preferencesDone(); },
             .showAbout = model_.actions().showAbout,
             .showSupport = model_.actions().showSupport,
             .showApplicationShortcuts = [model] { model->showApplicationShortcutsFromPreferences(); }},
            model_.startWithShortcutEditor(), model_.preferencesSectionToOpen(), platform_, alerts_, host));
    case Presentation::supportReminder:
        // Not wrapped in asking(), so the model is not consulted through a dismiss request here;
        // the reminder's own three callbacks lead back to it.
        return new SupportReminderView(
            model_.reminderDays(), model_.reminderExistingInstallation(), [model] { model->closeReminder(); },
            [model] { model->chooseSupportFromReminder(); }, [model] { model->chooseFeedbackFromReminder(); },
            host);
    case Presentation::firstRunGuide:
        // The same view serves the first run and the later review. The boolean is false here and
        // true for the review, and each passes only the callback that it uses.
        return asking(new FirstRunSetupView(
            store, platform_, false,
            {.onShowApplicationShortcuts = [model] { model->showApplicationShortcutsFromFirstRun(); }},
            host));
    case Presentation::guideReview:
        return asking(new FirstRunSetupView(store, platform_, true,
                                            {.onClose = [model] { model->closeGuideReview(); }}, host));
    case Presentation::hyperKeyAuthorization:
        return asking(new SuperKeyOnboardingView(
            store, false,
            {.onEnable = [model] { model->enableHyperKeyFromAuthorization(); },
             .onCancel = [model] { model->cancelAuthorization(); },
             .onUseOrdinaryShortcut = [model] { model->useOrdinaryShortcutFromAuthorization(); }},
            {.trust = *platform_.accessibilityTrust, .workspace = *platform_.workspace}, host));
    case Presentation::alert:
        // Can be null, when the message has gone in the meantime or the alert is already up,
        // perhaps over another window.
        return alerts_.present(this);
    }
    return nullptr;
}

} // namespace corvelle
