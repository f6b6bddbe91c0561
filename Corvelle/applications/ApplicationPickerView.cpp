/*
 * Lays out the picker sheet and joins the list, the model and the open panel to a single outcome.
 * A click on a row reaches select(), which either changes the model's ticks or chooses at once.
 * The model's changed() signal leads to refresh(), which brings the spinner, the row marks and the
 * add button up to date. The add button, a single pick and the open panel all end in choose(),
 * which hands the URLs over through finish().
 */
#include "applications/ApplicationPickerView.h"

#include "applications/ApplicationPickerList.h"
#include "applications/ApplicationPickerModel.h"
#include "kit/ActivityIndicator.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "store/Store.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// With 24 of padding on both sides, a sheet 560 wide leaves 512 for its content.
constexpr QSize sheetSize(560, 440);
constexpr int padding = 24;
constexpr int spacing = 14;

QString sheetTitle(bool allowsMultipleSelection) {
    return allowsMultipleSelection ? QStringLiteral("添加应用") : QStringLiteral("选择应用");
}

} // namespace

ApplicationPickerView::ApplicationPickerView(Store& store, bool allowsMultipleSelection,
                                             QList<LaunchItem> excludedApplications, OnChoose onChoose,
                                             std::shared_ptr<OpenPanel> openPanel, QWidget* parent)
    : Sheet(sheetTitle(allowsMultipleSelection), sheetSize, parent),
      allowsMultipleSelection_(allowsMultipleSelection),
      excludedApplications_(std::move(excludedApplications)), onChoose_(std::move(onChoose)),
      openPanel_(std::move(openPanel)),
      model_(new ApplicationPickerModel(store.sharedWorkspace(), store.preferredLanguages(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = new QLabel(windowTitle(), this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(kit::systemFont(19, QFont::DemiBold));
    header->addWidget(title_);
    header->addStretch(1);
    progress_ = new ActivityIndicator(this);
    progress_->setAccessibleName(QStringLiteral("正在查找本机应用"));
    header->addWidget(progress_, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    explanation_ =
        new QLabel(QStringLiteral("优先显示常用应用；记录不足时参考最近使用和正在运行的应用。"), this);
    explanation_->setTextFormat(Qt::PlainText);
    explanation_->setWordWrap(true);
    explanation_->setFont(kit::systemFont(12, QFont::Normal));
    layout->addWidget(explanation_);

    // No included applications are passed, so the list shows the model's suggestions alone. Clicks
    // come back through select(), which owns the decision about what a click means.
    list_ = new ApplicationPickerList(
        store, *model_, model_->selection(), allowsMultipleSelection, {},
        [this](const LaunchItem& item) { select(item); }, this);
    layout->addWidget(list_, 1);

    auto* divider = new QFrame(this);
    // The divider is kept in no member; applyColors() finds it again by this name.
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedHeight(1);
    // The frame has no shape of its own: the line is its one pixel of height filled with the
    // palette's window colour, which would not be painted without this.
    divider->setAutoFillBackground(true);
    layout->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    browse_ =
        new SettingsActionButton(QStringLiteral("浏览其他应用…"), {Tone::secondary, Size::regular}, this);
    buttons->addWidget(browse_);
    buttons->addStretch(1);
    cancel_ = new SettingsActionButton(QStringLiteral("取消"), {Tone::quiet, Size::regular}, this);
    buttons->addWidget(cancel_);
    // In single choice add_ stays null, which is why refresh() and confirm() test it.
    if (allowsMultipleSelection) {
        add_ = new SettingsActionButton(QString(), {Tone::primary, Size::regular}, this);
        buttons->addWidget(add_);
        connect(add_, &QAbstractButton::clicked, this, [this] { choose(model_->selectedURLs()); });
    }
    layout->addLayout(buttons);

    connect(browse_, &QAbstractButton::clicked, this, &ApplicationPickerView::browse);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(model_, &ApplicationPickerModel::changed, this, &ApplicationPickerView::refresh);
    followColorScheme();
    // The model has not signalled anything yet, so the first state of the spinner and the add
    // button is set by hand, after all the widgets exist.
    refresh();
}

ApplicationPickerView::~ApplicationPickerView() {
    // The model is a child object and is destroyed only after this body, so it can still be used
    // here.
    model_->cancelLoad();
}

void ApplicationPickerView::refresh() {
    progress_->setVisible(model_->loading());
    list_->setSelectedTargets(model_->selection());
    if (add_ != nullptr) {
        // Three ticked applications give the label 添加（3）. With none ticked the button is disabled,
        // so an empty choice cannot be added.
        add_->setText(QStringLiteral("添加（%1）").arg(model_->selection().size()));
        add_->setEnabled(!model_->selection().isEmpty());
    }
}

// Uses explanation_ and progress_ unchecked, so both must have been built before colours are
// applied.
void ApplicationPickerView::applyColors(const UiColors& colors) {
    QPalette secondary = explanation_->palette();
    secondary.setColor(QPalette::WindowText, colors.secondaryText);
    explanation_->setPalette(secondary);
    progress_->setColor(colors.secondaryText);
    if (auto* divider = findChild<QFrame*>(QStringLiteral("divider"))) {
        QPalette line = divider->palette();
        line.setColor(QPalette::Window, colors.hairline);
        divider->setPalette(line);
    }
}

void ApplicationPickerView::start() {
    // The returned task is not awaited: the load carries on by itself and reports through the
    // model's signals.
    model_->load(excludedApplications_);
}

void ApplicationPickerView::stop() {
    model_->cancelLoad();
}

// Goes through the button's own click, so confirming does just what pressing the button does:
// nothing while no application is ticked, and nothing in single choice.
void ApplicationPickerView::confirm() {
    if (add_ != nullptr && add_->isEnabled()) {
        add_->click();
    }
}

void ApplicationPickerView::select(const LaunchItem& item) {
    if (allowsMultipleSelection_) {
        QSet<QString> selection = model_->selection();
        // remove() tells whether the target was ticked, which makes this a toggle: with {a}
        // ticked, a click on a leaves {} and a click on b gives {a, b}. The marks are not touched
        // here; they follow from the model's signal.
        if (!selection.remove(item.target)) {
            selection.insert(item.target);
        }
        model_->setSelection(selection);
        return;
    }
    // An item without a URL cannot be handed over; the click then does nothing and the sheet stays
    // open.
    if (const std::optional<QUrl> url = item.url()) {
        choose({*url});
    }
}

void ApplicationPickerView::browse() {
    const QPointer<ApplicationPickerView> self(this);
    const std::optional<QList<QUrl>> browsed =
        ApplicationPickerModel::browse(*openPanel_, allowsMultipleSelection_, this);
    // The panel runs its own event loop; the sheet may have been closed meanwhile.
    if (!self || !isVisible() || !browsed) {
        return;
    }
    // The ticks are read only now, since a load may have dropped some while the panel was open.
    // Two ticked applications and one browsed give three URLs, the ticked ones first.
    choose(model_->selectedURLs() + *browsed);
}

void ApplicationPickerView::choose(const QList<QUrl>& urls) {
    // `urls` is captured by reference, so the callback may run only while choose() has not
    // returned.
    finish([this, &urls] {
        if (onChoose_) {
            onChoose_(urls);
        }
    });
}

} // namespace corvelle
