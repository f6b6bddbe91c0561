#include "feedback/FeedbackComposer.h"

#include "feedback/FeedbackLook.h"
#include "feedback/FeedbackStore.h"
#include "kit/ActivityIndicator.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <QCoroTask>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

const QSize thumbnailFrame(60, 44);

QLabel* toned(QLabel* label, FeedbackTone tone) {
    setFeedbackTone(label, tone);
    return label;
}

QLabel* secondaryLine(const QString& text, qreal points, bool wraps, QWidget* parent) {
    return toned(settingsLabel(text, points, QFont::Normal, wraps, parent), FeedbackTone::secondary);
}

} // namespace

FeedbackComposer::FeedbackComposer(FeedbackStore& feedback, std::function<void(const QString&)> onSubmitted,
                                   QWidget* parent)
    : QWidget(parent), feedback_(feedback), onSubmitted_(std::move(onSubmitted)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(16);
    column->addWidget(settingsLabel(QStringLiteral("把你的想法告诉我们"), 16, QFont::Medium, false, this));
    column->addWidget(
        secondaryLine(QStringLiteral("无需注册或填写邮箱。提交后可在“我的反馈”查看回复。"), 12, true, this));

    QList<SettingsSegmentedControl::Option<FeedbackCategory>> categories;
    for (const FeedbackCategory category : FeedbackCategory::allCases()) {
        categories.append({category, category.title()});
    }
    const Binding<FeedbackCategory> category{[this] { return feedback_.draft().category; },
                                             [this](const FeedbackCategory& value) {
                                                 FeedbackDraft draft = feedback_.draft();
                                                 draft.category = value;
                                                 feedback_.setDraft(draft);
                                             }};
    category_ = new SettingsSegmentedControl(QStringLiteral("反馈类型"), category, categories, this);
    column->addWidget(category_);

    body_ = new FeedbackTextBox(QStringLiteral("反馈内容"), 14, 160, 10, true, this);
    connect(body_->editor(), &QPlainTextEdit::textChanged, this, [this] {
        FeedbackDraft draft = feedback_.draft();
        draft.body = body_->text();
        feedback_.setDraft(draft);
    });
    column->addWidget(body_);
    column->addWidget(makeScreenshotRow());

    thumbnails_ = new QWidget(this);
    thumbnailRow_ = new QHBoxLayout(thumbnails_);
    thumbnailRow_->setContentsMargins(0, 0, 0, 0);
    thumbnailRow_->setSpacing(12);
    thumbnailRow_->addStretch(1);
    column->addWidget(thumbnails_);

    diagnostics_ = new QCheckBox(QStringLiteral("附带基本诊断信息"), this);
    diagnostics_->setFont(kit::systemFont(13, QFont::Normal));
    connect(diagnostics_, &QCheckBox::toggled, this, [this](bool checked) {
        FeedbackDraft draft = feedback_.draft();
        draft.includeDiagnostics = checked;
        feedback_.setDraft(draft);
    });
    column->addWidget(diagnostics_);
    const FeedbackDiagnostics& diagnostics = feedback_.diagnostics();
    preview_ = selectable(secondaryLine(QStringLiteral("Corvelle ") + diagnostics.appVersion +
                                            QStringLiteral(" · ") + diagnostics.osVersion +
                                            QStringLiteral(" · ") + diagnostics.architecture,
                                        11, false, this));
    column->addWidget(preview_);
    column->addWidget(secondaryLine(
        QStringLiteral("只发送你填写的内容、主动选择的截图和勾选的信息。请先检查截图中的私人内容。"), 11,
        true, this));
    column->addWidget(makeFooter());
    column->addStretch(1);

    connect(&feedback_, &FeedbackStore::changed, this, &FeedbackComposer::refresh);
    refresh();
}

FeedbackComposer::~FeedbackComposer() = default;

QWidget* FeedbackComposer::makeScreenshotRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    addScreenshots_ =
        new SettingsActionButton(QStringLiteral("添加截图"), {Tone::secondary, Size::compact}, row);
    addScreenshots_->setSymbol(QStringLiteral("photo.badge.plus"));
    connect(addScreenshots_, &QAbstractButton::clicked, this, [this] { feedback_.addScreenshots(window()); });
    layout->addWidget(addScreenshots_);
    layout->addWidget(secondaryLine(QStringLiteral("最多 2 张，每张 1 MB"), 11, false, row));
    layout->addStretch(1);
    counter_ = new QLabel(row);
    counter_->setFont(feedbackMonospacedFont(11));
    layout->addWidget(counter_);
    return row;
}

QWidget* FeedbackComposer::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(secondaryLine(QStringLiteral("草稿自动保存在本机"), 11, false, footer));
    row->addStretch(1);
    progress_ = new ActivityIndicator(footer);
    setFeedbackTone(progress_, FeedbackTone::secondary);
    row->addWidget(progress_);
    submit_ = new SettingsActionButton(QStringLiteral("提交反馈"), {Tone::primary, Size::regular}, footer);
    connect(submit_, &QAbstractButton::clicked, this, &FeedbackComposer::submit);
    row->addWidget(submit_);
    return footer;
}

void FeedbackComposer::refresh() {
    const FeedbackDraft& draft = feedback_.draft();
    setEnabled(feedback_.writable() && !feedback_.busy());
    category_->refresh();
    body_->editor()->setPlaceholderText(
        draft.category == FeedbackCategory::problem
            ? QStringLiteral("发生了什么？怎样操作可以重现？你期望的结果是什么？")
            : QStringLiteral("想改善什么？在什么场景下会用到？"));
    body_->setText(draft.body);

    addScreenshots_->setEnabled(static_cast<qsizetype>(draft.attachments.size()) <
                                FeedbackStore::maximumAttachments);
    const qsizetype length = FeedbackDraft::unicodeScalarCount(draft.body);
    counter_->setText(QString::number(length) + QStringLiteral(" / 5000"));
    setFeedbackTone(counter_, length > FeedbackDraft::maximumBodyLength ? FeedbackTone::warning
                                                                        : FeedbackTone::secondary);
    refreshThumbnails();

    {
        const QSignalBlocker blocker(diagnostics_);
        diagnostics_->setChecked(draft.includeDiagnostics);
    }
    preview_->setVisible(draft.includeDiagnostics);
    progress_->setVisible(feedback_.busy());
    submit_->setEnabled(feedback_.canSubmit());
}

void FeedbackComposer::refreshThumbnails() {
    const std::vector<FeedbackAttachment>& attachments = feedback_.draft().attachments;
    thumbnails_->setVisible(!attachments.empty());
    if (attachments == shownAttachments_) {
        return;
    }
    shownAttachments_ = attachments;
    // The chip whose remove button was pressed is still handling its click.
    while (thumbnailRow_->count() > 1) {
        QWidget* chip = thumbnailRow_->takeAt(0)->widget();
        chip->hide();
        chip->deleteLater();
    }
    int position = 0;
    for (const FeedbackAttachment& attachment : attachments) {
        auto* chip = new FeedbackPlate(8, thumbnails_);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        if (const QPixmap image = screenshotImage(feedback_.imageURL(attachment.id).toLocalFile(),
                                                  thumbnailFrame, devicePixelRatioF());
            !image.isNull()) {
            auto* picture = new QLabel(chip);
            picture->setPixmap(image);
            picture->setFixedSize(thumbnailFrame);
            picture->setAlignment(Qt::AlignCenter);
            row->addWidget(picture);
        }
        row->addWidget(settingsLabel(attachment.name, 12, QFont::Normal, false, chip));
        auto* remove = new SettingsActionButton(QStringLiteral("移除") + attachment.name,
                                                {Tone::quiet, Size::icon}, chip);
        remove->setSymbol(QStringLiteral("xmark.circle.fill"));
        connect(remove, &QAbstractButton::clicked, this,
                [this, id = attachment.id] { feedback_.removeScreenshot(id); });
        row->addWidget(remove);
        thumbnailRow_->insertWidget(position++, chip);
        chip->show();
    }
}

void FeedbackComposer::submit() {
    QCoro::connect(feedback_.submit(), this, [this](const std::optional<QString>& id) {
        if (id) {
            onSubmitted_(*id);
        }
    });
}

} // namespace corvelle
