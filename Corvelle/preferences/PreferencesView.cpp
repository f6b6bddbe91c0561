/*
 * Builds the preferences sheet and keeps its widgets in step with the model it owns. Input goes to
 * the model or to its actions; the model's changed signal comes back to refresh(), which swaps the
 * form if the section differs and sets what is enabled. The same signal makes the presenter work
 * out which sheet belongs on top, and makePresentation() builds that sheet with callbacks that
 * write to the model again. start() and stop() tell the model when the sheet comes on screen and
 * leaves it.
 */
#include "preferences/PreferencesView.h"

#include "Platform.h"
#include "guides/SuperKeyOnboardingView.h"
#include "kit/NoticeSheet.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "preferences/AppearanceSettingsPage.h"
#include "preferences/ControlSettingsPage.h"
#include "preferences/GeneralSettingsPage.h"
#include "preferences/PreferencesSidebar.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;
using Presentation = PreferencesPresentation;

// A 1-point line in the hairline colour, across (horizontal) or along (vertical) its layout.
class Hairline : public QWidget {
public:
    // Only the thickness is fixed; the surrounding layout stretches the other dimension.
    Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(1);
        } else {
            setFixedWidth(1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is read at each paint, so a change of scheme needs no more than an update()
        // of the line.
        QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().hairline);
    }
};

// A thin scroll bar in the ink of the scheme, with no arrows and no track of its own.
QString scrollBarStyle(const UiColors& colors) {
    // The alpha has to survive the trip through the style sheet, hence the HexArgb form below:
    // black at 0.22 opacity is written as #38000000, where the plain form would give an opaque
    // #000000.
    const QColor handle = kit::withOpacity(colors.primaryText, 0.22);
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(handle.name(QColor::HexArgb));
}

const QString& resetMessage() {
    static const QString text =
        QStringLiteral("轮盘入口、按键和外观将恢复默认，应用快捷键列表将清空，统计分享将关闭，本机统计将清除"
                       "，随后重新显示首次使用引导"
                       "。此操作无法撤销。\n\n系统授权、登录启动设置和反馈记录会保留。");
    return text;
}

} // namespace

// Asking for the shortcut editor overrides the section argument, and the model starts on the
// controls section. The presenter's callbacks use the model, so presenter_ is declared after
// model_: it is built later and destroyed earlier.
PreferencesView::PreferencesView(Store& store, UpdateService& updates, PreferencesModel::Actions actions,
                                 bool startWithShortcutEditor, PreferencesSection section, Platform& platform,
                                 MessageAlertPresenter& alerts, QWidget* parent)
    : Sheet(QStringLiteral("偏好设置"), sheetSize, parent), store_(store), updates_(updates),
      platform_(platform), alerts_(alerts),
      model_(store, *platform.accessibilityTrust, *platform.loginItem, *platform.windowFocus,
             std::move(actions),
             startWithShortcutEditor ? PreferencesSection(PreferencesSection::controls) : section,
             startWithShortcutEditor),
      presenter_(*this, alerts, Presentation::alert,
                 {.next =
                      [this](std::optional<Presentation> current) {
                          // A sheet that is closing starts nothing new over itself.
                          return isFinished()
                                     ? current
                                     : PreferencesPresentations::next(current, model_.presentationRequests());
                      },
                  .make = [this](Presentation presentation) { return makePresentation(presentation); },
                  .closed =
                      [this](Presentation presentation) {
                          // Runs however the confirmation was closed, so a dismissal without a
                          // button also takes back the request for it.
                          if (presentation == Presentation::resetConfirmation) {
                              model_.setConfirmingReset(false);
                          }
                      }}) {
    setFont(kit::systemFont(14, QFont::Normal));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    hairlines_.append(new Hairline(Qt::Horizontal, this));
    layout->addWidget(hairlines_.back());
    layout->addWidget(makeMainRow(), 1);
    hairlines_.append(new Hairline(Qt::Horizontal, this));
    layout->addWidget(hairlines_.back());
    layout->addWidget(makeFooter());

    connect(&model_, &PreferencesModel::changed, this, &PreferencesView::refresh);
    // Slots run in the order they were connected, so the widgets are already refreshed when the
    // presenter is asked to look for a sheet.
    connect(&model_, &PreferencesModel::changed, this, [this] { presenter_.schedule(); });
    // From here on the label, sidebar, scroll area and footer pointers are used without a null
    // check, so the three make functions must have run before.
    showSection();
    followColorScheme();
    refresh();
}

PreferencesView::~PreferencesView() {
    // The pages read the model until they are gone; the model goes with the members.
    model_.disconnect(this);
    // The base class deletes child widgets only after this class's members are destroyed, which
    // would be too late for the page. Deleting the scroll area takes the page along. The signal is
    // disconnected first because refresh() uses scroll_.
    delete scroll_;
}

QWidget* PreferencesView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(28, 24, 28, 20);
    title_ = settingsLabel(QStringLiteral("偏好设置"), 21, QFont::DemiBold, false, header);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    done_ = new SettingsActionButton(QStringLiteral("完成"), {Tone::primary, Size::regular}, header);
    // The button only reports to the owner through onDone(); nothing in this class closes the
    // sheet in answer to it.
    connect(done_, &QAbstractButton::clicked, this, [this] { model_.actions().onDone(); });
    row->addWidget(done_, 0, Qt::AlignVCenter);
    return header;
}

QWidget* PreferencesView::makeMainRow() {
    auto* main = new QWidget(this);
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The sidebar gets a getter and a setter instead of a value, so the model holds the only copy
    // of the selection. A click calls setSection(), and the form is swapped once the model's
    // changed signal reaches refresh().
    sidebar_ =
        new PreferencesSidebar({[this] { return model_.section(); },
                                [this](const PreferencesSection& section) { model_.setSection(section); }},
                               main);
    row->addWidget(sidebar_);
    hairlines_.append(new Hairline(Qt::Vertical, main));
    row->addWidget(hairlines_.back());

    auto* detail = new QWidget(main);
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(20, 22, 20, 4);
    heading->setSpacing(7);
    // Title and description start empty; showSection() fills them for the section it builds.
    detailTitle_ = settingsLabel(QString(), 19, QFont::DemiBold, false, detail);
    heading->addWidget(detailTitle_);
    detailText_ = settingsLabel(QString(), 12, QFont::Normal, true, detail);
    heading->addWidget(detailText_);
    column->addLayout(heading);

    scroll_ = new QScrollArea(detail);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The form takes the width of the viewport and scrolls vertically only. With the horizontal
    // bar off, a page whose minimum width exceeds the viewport would be cut off at the side.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's surface shows through the form.
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    row->addWidget(detail, 1);
    return main;
}

QWidget* PreferencesView::makeFooter() {
    footer_ = new QWidget(this);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(28, 10, 28, 10);
    row->setSpacing(2);
    autosaveStatus_ = settingsLabel(QString(), 11, QFont::Normal, false, footer_);
    row->addWidget(autosaveStatus_, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    // The stretch takes up the spare width, which keeps the status at the left and the two buttons
    // at the right.
    row->addStretch(1);
    credit_ =
        new SettingsActionButton(QStringLiteral("by Marrowfell"), {Tone::quiet, Size::compact}, footer_);
    credit_->setAccessibleName(QStringLiteral("关于 Corvelle，由 Marrowfell 开发"));
    credit_->setToolTip(plainToolTip(QStringLiteral("关于 Corvelle · Marrowfell")));
    connect(credit_, &QAbstractButton::clicked, this, [this] { model_.actions().showAbout(); });
    row->addWidget(credit_, 0, Qt::AlignVCenter);
    auto* separator = new Hairline(Qt::Vertical, footer_);
    // Without a fixed height the line would run the full height of the row; this makes it a short
    // divider between the buttons.
    separator->setFixedHeight(12);
    hairlines_.append(separator);
    row->addWidget(separator, 0, Qt::AlignVCenter);
    sponsor_ = new SettingsActionButton(QStringLiteral("赞助开发…"), {Tone::quiet, Size::compact}, footer_);
    sponsor_->setSymbol(QStringLiteral("heart"));
    sponsor_->setToolTip(plainToolTip(QStringLiteral("打开赞助页，自愿赞助 Corvelle 的后续开发")));
    connect(sponsor_, &QAbstractButton::clicked, this, [this] { model_.actions().showSupport(); });
    row->addWidget(sponsor_, 0, Qt::AlignVCenter);
    return footer_;
}

// Called from refresh() on each model change, so it must do nothing while the section stays the
// same; otherwise any edited setting would rebuild the form and lose its scroll position.
// shownSection_ starts empty and equals no section, so the first call builds a page.
void PreferencesView::showSection() {
    const PreferencesSection section = model_.section();
    if (shownSection_ == section) {
        return;
    }
    // Recorded before the page is built, so a model change raised during the building returns
    // early above and does not build a second page.
    shownSection_ = section;
    // A new form each time: its scroll position and its own state start afresh.
    delete scroll_->takeWidget();
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(20, 14, 20, 20);
    // The old page was deleted together with its holder, so a new section needs its own case here:
    // without one, page_ would keep pointing at the deleted page.
    switch (section) {
    case PreferencesSection::controls:
        page_ =
            new ControlSettingsPage(model_, *platform_.accessibilityTrust, platform_.keyboardLayout, holder);
        break;
    case PreferencesSection::appearance:
        page_ = new AppearanceSettingsPage(model_, holder);
        break;
    case PreferencesSection::general:
        page_ = new GeneralSettingsPage(model_, updates_, holder);
        break;
    }
    margins->addWidget(page_);
    // The holder gets its layout and page before this call, since the scroll area expects a
    // finished layout. From here on the scroll area owns the holder.
    scroll_->setWidget(holder);
    detailTitle_->setText(section.title());
    detailText_->setText(section.detail());
}

// Derives all it shows from the model and the store and remembers nothing itself, so it may be
// called at any time and any number of times. The section comes first so that the rest applies to
// the current page's surroundings.
void PreferencesView::refresh() {
    showSection();
    const bool resetting = model_.isResetting();
    // A reset locks the done button, the sidebar, the form and the footer together, so none of
    // them can be used until it has ended.
    done_->setEnabled(!resetting);
    sidebar_->setEnabled(!resetting);
    // Recording locks the rows alone and leaves the form enabled, because the recorder needs it.
    // Qt keeps a child disabled while its parent is, so enabling the rows during a reset has no
    // effect until the sidebar itself is enabled again.
    sidebar_->setRowsEnabled(!model_.isRecording());
    sidebar_->refresh();
    scroll_->setEnabled(!resetting);
    footer_->setEnabled(!resetting);

    const UiColors colors = UiEnvironment::shared().colors();
    const std::optional<QString>& persistenceError = store_.persistenceError();
    autosaveStatus_->setText(persistenceError ? QStringLiteral("更改暂未保存")
                                              : QStringLiteral("更改会自动保存"));
    // The footer text stays short in both cases; the store's full error text goes into the
    // tooltip.
    autosaveStatus_->setToolTip(
        plainToolTip(persistenceError.value_or(QStringLiteral("设置修改后自动保存。"))));
    setTextColor(autosaveStatus_, persistenceError ? colors.warning : colors.secondaryText);
}

// Labels and the scroll bar keep the colours they were given, so these are set again here. It ends
// in refresh() because the status colour depends on both the scheme and the store's error, and
// because the sidebar repaints from there.
void PreferencesView::applyColors(const UiColors& colors) {
    setTextColor(title_, colors.primaryText);
    setTextColor(detailTitle_, colors.primaryText);
    setTextColor(detailText_, colors.secondaryText);
    for (QWidget* line : std::as_const(hairlines_)) {
        line->update();
    }
    scroll_->verticalScrollBar()->setStyleSheet(scrollBarStyle(colors));
    refresh();
}

void PreferencesView::start() {
    model_.cameOnScreen();
    // The model may already want a sheet shown when the view appears, without a further change to
    // announce it, so the presenter is asked once here.
    presenter_.schedule();
}

void PreferencesView::stop() {
    model_.leftScreen();
    presenter_.withdrawAlert();
}

QDialog* PreferencesView::makePresentation(PreferencesPresentation presentation) {
    // The callbacks below copy this pointer, which leads to a member of the view, so they may run
    // only while the view is alive.
    PreferencesModel* model = &model_;
    switch (presentation) {
    case Presentation::hyperKeyGuide: {
        auto* guide = new SuperKeyOnboardingView(
            store_, false,
            {.onEnable = [model] { model->enableHyperKeyFromGuide(); },
             .onCancel = [model] { model->cancelGuide(); },
             .onUseOrdinaryShortcut = [model] { model->useOrdinaryShortcutFromGuide(); }},
            {.trust = *platform_.accessibilityTrust, .workspace = *platform_.workspace}, this);
        // Closed by any means, the guide is no longer asked for.
        guide->setDismissRequest([model] {
            model->cancelGuide();
            return true;
        });
        return guide;
    }
    case Presentation::resetConfirmation:
        // The cancel button clears the same flag as the presenter's closed callback; setting it to
        // false twice is harmless.
        return new NoticeSheet(
            QStringLiteral("重置 Corvelle 的所有设置？"), resetMessage(),
            {{QStringLiteral("重置设置"), [model] { model->reset(); }, Tone::destructive},
             {QStringLiteral("取消"), [model] { model->setConfirmingReset(false); }, Tone::secondary}},
            this);
    case Presentation::alert:
        return alerts_.present(this);
    }
    // Reached only by a value without a case above; the caller then gets null instead of a dialog.
    return nullptr;
}

} // namespace corvelle
