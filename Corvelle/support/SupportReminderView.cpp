/*
 * Builds the whole invitation once, in the constructor, with texts fixed from the day count and
 * the kind of installation. Clicks and Esc go straight to the three callbacks, and nothing here
 * closes the sheet or records the choice. Text colors are kept apart, in applyColors(), so they
 * can be set again without rebuilding the labels.
 */
#include "support/SupportReminderView.h"

#include "kit/CardPlate.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

namespace {

// The width left for content between the side margins: with an inset of 26 the sheet is 440 + 2 *
// 26 = 492 pixels wide.
constexpr int contentWidth = 440;
constexpr int inset = 26;
using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

} // namespace

// The three callbacks are called without a check, so each must hold a function: calling an empty
// std::function throws std::bad_function_call. The height of 300 is only a starting value,
// replaced at the end of the constructor.
SupportReminderView::SupportReminderView(std::int64_t days, bool existingInstallation, Action onClose,
                                         Action onSupport, Action onFeedback, QWidget* parent)
    : Sheet(QStringLiteral("赞助 Corvelle"), QSize(contentWidth + 2 * inset, 300), parent), days_(days),
      existingInstallation_(existingInstallation), onClose_(std::move(onClose)),
      onSupport_(std::move(onSupport)), onFeedback_(std::move(onFeedback)) {
    const QString count = QString::number(days_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(18);

    heading_ =
        settingsLabel(count + QStringLiteral(" 天了，想向你发出一次邀请"), 17, QFont::DemiBold, true, this);
    layout->addWidget(heading_);
    // For an existing installation the count began after the first use, so the text says "at
    // least" that many days. Otherwise it speaks of the first launch and leaves the number to the
    // heading.
    paragraph_ = settingsLabel(
        existingInstallation_
            ? QStringLiteral("这份邀请等了至少 ") + count +
                  QStringLiteral(" 天才出现。我希望平时的 Corvelle 只在你需要时出现，尽量少打断你的日常。")
            : QStringLiteral(
                  "从你第一次打开 Corvelle 起，这份邀请一直等到了今天。我希望平时的它只在你需要时出现，"
                  "尽量少打断你的日常。"),
        13, QFont::Normal, true, this);
    layout->addWidget(paragraph_);
    request_ = settingsLabel(
        QStringLiteral("按住、选中、松开。如果这几个动作已经成了你的习惯，愿意支持 Corvelle "
                       "的下一次改进吗？我想继续把时间花在那些不太起眼、却影响每天使用的小细节上。"),
        13, QFont::Normal, true, this);
    layout->addWidget(request_);

    auto* card = new CardPlate(10, this);
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 12, 12, 12);
    cardRow->setSpacing(12);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    cardTitle_ = settingsLabel(QStringLiteral("也欢迎说说你的建议"), 12, QFont::Medium, true, card);
    lines->addWidget(cardTitle_);
    cardDetail_ = settingsLabel(QStringLiteral("哪里不顺手、还想要什么，都可以告诉我。"), 12, QFont::Normal,
                                true, card);
    lines->addWidget(cardDetail_);
    // The stretch gives the two lines all the spare width, which keeps the feedback button at the
    // card's right edge.
    cardRow->addLayout(lines, 1);
    feedback_ = new SettingsActionButton(QStringLiteral("反馈与建议"), {Tone::link, Size::compact}, card);
    cardRow->addWidget(feedback_, 0, Qt::AlignTop);
    layout->addWidget(card);
    onceOnly_ = settingsLabel(QStringLiteral("这次邀请只出现一次。关闭后，不再主动提醒。"), 12, QFont::Normal,
                              true, this);
    layout->addWidget(onceOnly_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Takes up the free space on the left, so both buttons sit at the right.
    buttons->addStretch(1);
    auto* close =
        new SettingsActionButton(QStringLiteral("关闭提醒"), {Tone::secondary, Size::regular}, this);
    buttons->addWidget(close);
    auto* support =
        new SettingsActionButton(QStringLiteral("赞助 Corvelle"), {Tone::primary, Size::regular}, this);
    buttons->addWidget(support);
    layout->addLayout(buttons);

    connect(feedback_, &QAbstractButton::clicked, this, [this] { onFeedback_(); });
    connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
    connect(support, &QAbstractButton::clicked, this, [this] { onSupport_(); });
    // Esc is the close button; the presenter closes the sheet.
    setDismissRequest([this] {
        onClose_();
        return false;
    });
    followColorScheme();
    // Must follow the last addition to the layout: it asks how high the content is at the sheet's
    // width, and an item added later would not be counted.
    setFixedHeight(layout->totalHeightForWidth(width()));
}

QString SupportReminderView::heading() const {
    return heading_->text();
}

QString SupportReminderView::paragraph() const {
    return paragraph_->text();
}

// Sets the color of each label the constructor makes, so a label added there needs a line here as
// well. The label pointers have no initial value, so this must not run before all of them are
// assigned.
void SupportReminderView::applyColors(const UiColors& colors) {
    setTextColor(heading_, colors.primaryText);
    setTextColor(paragraph_, colors.primaryText);
    setTextColor(request_, colors.primaryText);
    setTextColor(onceOnly_, colors.secondaryText);
    setTextColor(cardTitle_, colors.primaryText);
    setTextColor(cardDetail_, colors.secondaryText);
}

} // namespace corvelle
