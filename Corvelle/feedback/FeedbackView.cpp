#include "feedback/FeedbackView.h"

#include "feedback/FeedbackComposer.h"
#include "feedback/FeedbackHistory.h"
#include "feedback/FeedbackLook.h"
#include "feedback/FeedbackStore.h"
#include "kit/ActivityIndicator.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// A banner in the column of banners, inset from the window's sides.
QWidget* inset(QWidget* banner, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(24, 0, 24, 10);
    banner->setParent(holder);
    layout->addWidget(banner);
    return holder;
}

// One of the store's messages: a warning, or the outcome of what the user did. It shows as long as the
// store keeps the text.
QWidget* messageBanner(bool warning, QWidget* parent) {
    auto* plate = new FeedbackPlate(8, parent);
    auto* row = new QHBoxLayout(plate);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    const FeedbackTone tone = warning ? FeedbackTone::warning : FeedbackTone::accent;
    auto* symbol = new SymbolIcon(
        warning ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark.circle"), 12, plate);
    setFeedbackTone(symbol, tone);
    row->addWidget(symbol, 0, Qt::AlignTop);
    QLabel* text = selectable(settingsLabel(QString(), 12, QFont::Normal, true, plate));
    setFeedbackTone(text, tone);
    row->addWidget(text, 1);
    return inset(plate, parent);
}

} // namespace

FeedbackView::FeedbackView(FeedbackStore& feedback, Workspace& workspace, QWidget* parent)
    : QWidget(parent), feedback_(feedback) {
    setAutoFillBackground(true);
    setMinimumSize(720, 620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    const Binding<int> page{[this] { return tab_; }, [this](const int& tab) { setTab(tab); }};
    pageSwitch_ = new SettingsSegmentedControl(
        QStringLiteral("反馈页面"), page, {{compose, QStringLiteral("写反馈")}, {history, QString()}}, this);
    auto* switchRow = new QWidget(this);
    auto* switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(24, 0, 24, 16);
    switchLayout->addWidget(pageSwitch_);
    column->addWidget(switchRow);

    availability_ = inset(makeAvailabilityBanner(), this);
    column->addWidget(availability_);
    for (const bool warning : {true, true, false}) {
        banners_.append(messageBanner(warning, this));
        column->addWidget(banners_.last());
    }

    pages_ = new QStackedWidget(this);
    auto* scroll = new QScrollArea(pages_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    composer_ = new FeedbackComposer(
        feedback_, [this](const QString& id) { showSubmitted(id); }, scroll);
    scroll->setWidget(composer_);
    // The composer's column lies on the window's background.
    scroll->viewport()->setAutoFillBackground(false);
    composer_->setAutoFillBackground(false);
    pages_->addWidget(scroll);
    const Binding<std::optional<QString>> selection{
        [this] { return selection_; }, [this](const std::optional<QString>& id) { selection_ = id; }};
    history_ = new FeedbackHistory(
        feedback_, workspace, selection, [this] { setTab(compose); }, pages_);
    pages_->addWidget(history_);
    column->addWidget(pages_, 1);

    connect(&feedback_, &FeedbackStore::changed, this, &FeedbackView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &FeedbackView::applyColors);
    applyColors();
    refresh();
}

FeedbackView::~FeedbackView() = default;

QWidget* FeedbackView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(8);
    auto* symbol = new SymbolIcon(QStringLiteral("bubble.left.and.text.bubble.right"), 20, header);
    setFeedbackTone(symbol, FeedbackTone::primary);
    row->addWidget(symbol);
    row->addWidget(settingsLabel(QStringLiteral("反馈与建议"), 20, QFont::DemiBold, false, header));
    row->addStretch(1);
    QLabel* product = settingsLabel(QStringLiteral("Corvelle"), 13, QFont::Normal, false, header);
    setFeedbackTone(product, FeedbackTone::secondary);
    row->addWidget(product);
    return header;
}

QWidget* FeedbackView::makeAvailabilityBanner() {
    auto* plate = new FeedbackPlate(8, this);
    auto* row = new QHBoxLayout(plate);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    availabilitySymbol_ = new SymbolIcon(QStringLiteral("clock"), 12, plate);
    setFeedbackTone(availabilitySymbol_, FeedbackTone::secondary);
    row->addWidget(availabilitySymbol_, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    availabilityText_ = settingsLabel(QString(), 12, QFont::Normal, true, plate);
    lines->addWidget(availabilityText_);
    checking_ = new QWidget(plate);
    auto* checkingRow = new QHBoxLayout(checking_);
    checkingRow->setContentsMargins(0, 0, 0, 0);
    checkingRow->setSpacing(6);
    checkingProgress_ = new ActivityIndicator(checking_);
    setFeedbackTone(checkingProgress_, FeedbackTone::secondary);
    checkingRow->addWidget(checkingProgress_);
    QLabel* checkingText =
        settingsLabel(QStringLiteral("正在检查服务状态…"), 11, QFont::Normal, false, checking_);
    setFeedbackTone(checkingText, FeedbackTone::secondary);
    checkingRow->addWidget(checkingText);
    checkingRow->addStretch(1);
    lines->addWidget(checking_);
    row->addLayout(lines, 1);
    row->addSpacing(8);

    availabilityButton_ = new SettingsActionButton(QString(), {Tone::secondary, Size::compact}, plate);
    connect(availabilityButton_, &QAbstractButton::clicked, this, [this] { feedback_.checkAvailability(); });
    row->addWidget(availabilityButton_, 0, Qt::AlignTop);
    return plate;
}

QList<QWidget*> FeedbackView::shownBanners() const {
    QList<QWidget*> shown;
    for (QWidget* banner : banners_) {
        if (banner->isVisibleTo(this)) {
            shown.append(banner);
        }
    }
    return shown;
}

void FeedbackView::setTab(int tab) {
    tab_ = tab;
    refresh();
    // The history follows the store by itself; the selection may have changed with the page.
    history_->refresh();
}

void FeedbackView::showSubmitted(const QString& id) {
    selection_ = id;
    setTab(history);
}

void FeedbackView::refresh() {
    pageSwitch_->setSegmentTitle(history, QStringLiteral("我的反馈（") +
                                              QString::number(feedback_.records().size()) +
                                              QStringLiteral("）"));
    pageSwitch_->refresh();

    const std::optional<QString>& endpoint = feedback_.endpoint();
    const bool known = endpoint && feedback_.activatedEndpoint() == endpoint;
    const bool checking = feedback_.checkingService();
    availability_->setVisible(!feedback_.serviceAvailable() || checking);
    availabilitySymbol_->setSymbolName(known ? QStringLiteral("wifi.exclamationmark")
                                             : QStringLiteral("clock"));
    availabilityText_->setText(
        known ? (checking ? QStringLiteral("正在检查反馈服务…")
                          : QStringLiteral("暂时无法连接反馈服务。你可以继续编辑，草稿会保存在本机。"))
              : QStringLiteral("反馈与建议功能将在未来几天内上线。你可以先写下想法，草稿会保存在本机。"));
    checking_->setVisible(checking);
    availabilityButton_->setVisible(endpoint.has_value());
    availabilityButton_->setText(known ? QStringLiteral("重新连接") : QStringLiteral("检查是否已上线"));
    availabilityButton_->setAccessibleName(availabilityButton_->text());
    availabilityButton_->setEnabled(!checking && !feedback_.busy());

    const std::optional<QString>* messages[] = {&feedback_.persistenceError(), &feedback_.error(),
                                                &feedback_.notice()};
    for (int index = 0; index < banners_.size(); ++index) {
        banners_[index]->setVisible(messages[index]->has_value());
        banners_[index]->findChild<QLabel*>()->setText(messages[index]->value_or(QString()));
    }

    pages_->setCurrentIndex(tab_ == compose ? 0 : 1);
}

void FeedbackView::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowBackground);
    palette.setColor(QPalette::WindowText, colors.primaryText);
    palette.setColor(QPalette::Text, colors.primaryText);
    palette.setColor(QPalette::Highlight, colors.accent);
    setPalette(palette);
    applyFeedbackTones(this);
    update();
}

void FeedbackView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the screen, not being minimised.
    if (!event->spontaneous()) {
        feedback_.save();
    }
}

} // namespace corvelle
