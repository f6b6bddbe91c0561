/*
 * Lays out one ticket's page once and then refills the same widgets from the record it is given.
 * showRecord is the entry: it keeps the ticket's id, and the buttons and the follow-up box later
 * reach the store through that id rather than through a stored record. Screenshots and
 * conversation cards are made anew only when the copies of what was last shown differ from the
 * record. The follow-up text belongs to the store, and the box is written back from there after an
 * edit and on each showRecord.
 */
#include "feedback/FeedbackDetail.h"

#include "Workspace.h"
#include "feedback/FeedbackLook.h"
#include "feedback/FeedbackStore.h"
#include "kit/ActivityIndicator.h"
#include "kit/Hairline.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// In logical pixels, and both the bound a screenshot is scaled into and the icon size of its
// button, so the two stay in step.
const QSize screenshotFrame(120, 80);

// Either the ticket itself or a follow-up to it can be unsent; both turn the sync button from
// refreshing into retrying.
bool isPending(const FeedbackRecord& record) {
    return record.pendingSubmission || record.pendingMessage.has_value();
}

// While anything is unsent the box stays away, so a second follow-up cannot be started on top of a
// pending one. The limit is exclusive: a ticket that already holds maximumMessages takes no more.
bool takesFollowUp(const FeedbackRecord& record) {
    return !record.pendingSubmission && !record.pendingMessage &&
           static_cast<qsizetype>(record.ticket.messages.size()) < FeedbackStore::maximumMessages;
}

// Hands the label back so that making, toning and adding it fit in one expression.
QLabel* toned(QLabel* label, FeedbackTone tone) {
    setFeedbackTone(label, tone);
    return label;
}

// Empties a row or column made for an earlier state; its widgets may still be handling a click.
void clear(QLayout* layout) {
    // takeAt passes the item to the caller and gives null once the layout is empty, which ends the
    // loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, so without hiding, the old widget would stay
            // visible among its replacements until then.
            widget->hide();
            widget->deleteLater();
        }
        // Deleting the item leaves its widget alone; a stretch has no widget and ends here.
        delete item;
    }
}

QWidget* messageCard(const FeedbackMessage& message, QWidget* parent) {
    auto* card = new FeedbackPlate(10, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    // Only the service's own replies carry this author, spelled exactly so.
    const bool reply = message.author == QStringLiteral("admin");
    line->addWidget(toned(settingsLabel(reply ? QStringLiteral("Corvelle 回复") : QStringLiteral("我的补充"),
                                        11, QFont::Medium, false, card),
                          FeedbackTone::secondary));
    // The stretch keeps the author at the left edge and the date at the right.
    line->addStretch(1);
    line->addWidget(toned(settingsLabel(feedbackDate(message.createdAt), 11, QFont::Normal, false, card),
                          FeedbackTone::secondary));
    column->addLayout(line);
    column->addWidget(selectable(settingsLabel(message.body, 13, QFont::Normal, true, card)));
    return card;
}

} // namespace

// Makes the widgets in the order they stand on the page. The texts that depend on a ticket stay
// empty until the first showRecord, and both references must outlive this widget.
FeedbackDetail::FeedbackDetail(FeedbackStore& feedback, Workspace& workspace, QWidget* parent)
    : QWidget(parent), feedback_(feedback), workspace_(workspace) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    category_ = settingsLabel(QString(), 16, QFont::DemiBold, false, this);
    header->addWidget(category_);
    header->addStretch(1);
    progress_ = new ActivityIndicator(this);
    setFeedbackTone(progress_, FeedbackTone::secondary);
    header->addWidget(progress_);
    sync_ = new SettingsActionButton(QString(), {Tone::secondary, Size::compact}, this);
    // id_ is read at the click, not when the connection is made, so one connection serves
    // whichever ticket is shown.
    connect(sync_, &QAbstractButton::clicked, this, [this] { feedback_.retry(id_); });
    header->addWidget(sync_);
    column->addLayout(header);

    status_ = toned(settingsLabel(QString(), 12, QFont::Normal, true, this), FeedbackTone::secondary);
    column->addWidget(status_);
    number_ =
        selectable(toned(settingsLabel(QString(), 10, QFont::Normal, false, this), FeedbackTone::secondary));
    number_->setFont(feedbackMonospacedFont(10));
    column->addWidget(number_);
    body_ = selectable(settingsLabel(QString(), 13, QFont::Normal, true, this));
    column->addWidget(body_);

    screenshotRow_ = new QWidget(this);
    auto* screenshots = new QHBoxLayout(screenshotRow_);
    screenshots->setContentsMargins(0, 0, 0, 0);
    screenshots->setSpacing(10);
    column->addWidget(screenshotRow_);
    column->addWidget(new Hairline(this));

    conversation_ = new QWidget(this);
    auto* cards = new QVBoxLayout(conversation_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    column->addWidget(conversation_);

    pendingMessage_ =
        selectable(toned(settingsLabel(QString(), 13, QFont::Normal, true, this), FeedbackTone::secondary));
    column->addWidget(pendingMessage_);
    followUp_ = makeFollowUp();
    column->addWidget(followUp_);
    column->addWidget(
        toned(settingsLabel(
                  QStringLiteral(
                      "记录保存在本机，查看回复时请点击刷新。更换设备或删除本机记录后，暂不支持自动恢复。"),
                  11, QFont::Normal, true, this),
              FeedbackTone::secondary));
    // Takes up spare height, so a short ticket stays at the top of the page.
    column->addStretch(1);
}

FeedbackDetail::~FeedbackDetail() = default;

QWidget* FeedbackDetail::makeFollowUp() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(settingsLabel(QStringLiteral("补充说明"), 13, QFont::Medium, false, box));
    followUpText_ = new FeedbackTextBox(QStringLiteral("补充说明"), 13, 85, 6, false, box);
    // FeedbackTextBox::setText blocks the editor's signals, so only edits made in the editor
    // itself arrive here, not the refills from the store.
    connect(followUpText_->editor(), &QPlainTextEdit::textChanged, this, &FeedbackDetail::editFollowUp);
    column->addWidget(followUpText_);
    auto* row = new QHBoxLayout;
    followUpCounter_ =
        toned(settingsLabel(QString(), 11, QFont::Normal, false, box), FeedbackTone::secondary);
    row->addWidget(followUpCounter_);
    row->addStretch(1);
    send_ = new SettingsActionButton(QStringLiteral("发送补充"), {Tone::secondary, Size::compact}, box);
    // Sends the draft the store keeps, the same text that showRecord measured to enable this
    // button, rather than reading the editor.
    connect(send_, &QAbstractButton::clicked, this, [this] { feedback_.supplement(id_, followUpDraft()); });
    row->addWidget(send_);
    column->addLayout(row);
    return box;
}

void FeedbackDetail::showRecord(const FeedbackRecord& record) {
    const FeedbackTicket& ticket = record.ticket;
    // Has to be worked out before id_ is overwritten on the next line; followUpDraft further down
    // in turn needs the new id_.
    const bool sameTicket = ticket.id == id_;
    id_ = ticket.id;
    const bool busy = feedback_.busy();
    const bool writable = feedback_.writable();

    category_->setText(ticket.category.title());
    progress_->setVisible(busy);
    sync_->setText(isPending(record) ? QStringLiteral("重试发送") : QStringLiteral("刷新"));
    sync_->setAccessibleName(sync_->text());
    sync_->setEnabled(!busy && writable);
    status_->setText(record.pendingSubmission
                         ? QStringLiteral("内容已保存在本机，尚未确认送达。点击重试可安全确认。")
                         : ticket.statusTitle());
    number_->setText(QStringLiteral("编号 ") + ticket.id);
    body_->setText(ticket.body);
    // With an unchanged ticket the buttons survive a refresh and the image files are not decoded
    // again. Another ticket always rebuilds the row, which also sets its visibility the first
    // time.
    if (!sameTicket || ticket.attachments != shownAttachments_) {
        showScreenshots(record);
    }
    if (!sameTicket || ticket.messages != shownMessages_) {
        showConversation(record);
    }

    pendingMessage_->setVisible(record.pendingMessage.has_value());
    pendingMessage_->setText(
        record.pendingMessage ? QStringLiteral("待发送的补充：\n") + record.pendingMessage->body : QString());
    followUp_->setVisible(takesFollowUp(record));
    const QString draft = followUpDraft();
    // Does nothing when the box already has this text, so a refresh during typing leaves the
    // cursor where it is.
    followUpText_->setText(draft);
    const qsizetype length = FeedbackDraft::unicodeScalarCount(draft);
    followUpCounter_->setText(QString::number(length) + QStringLiteral(" / 5000"));
    // The text is trimmed only for the emptiness test, while the length is that of the untrimmed
    // draft: three spaces count as 3 but cannot be sent.
    send_->setEnabled(!busy && writable && !draft.trimmed().isEmpty() &&
                      length <= FeedbackDraft::maximumBodyLength);
}

void FeedbackDetail::showScreenshots(const FeedbackRecord& record) {
    // Remembered for the comparison in showRecord, even if some of the images turn out not to
    // load.
    shownAttachments_ = record.ticket.attachments;
    clear(screenshotRow_->layout());
    auto* row = static_cast<QHBoxLayout*>(screenshotRow_->layout());
    for (const FeedbackAttachment& attachment : record.ticket.attachments) {
        const QUrl url = feedback_.imageURL(attachment.id);
        // The pixel ratio of this widget's screen goes in so that the thumbnail is sharp there; at
        // ratio 2 the 120 by 80 frame is filled from up to 240 by 160 pixels.
        const QPixmap pixmap = screenshotImage(url.toLocalFile(), screenshotFrame, devicePixelRatioF());
        // A screenshot whose file is gone or unreadable is left out.
        if (pixmap.isNull()) {
            continue;
        }
        auto* button = new QToolButton(screenshotRow_);
        button->setAutoRaise(true);
        button->setIcon(pixmap);
        button->setIconSize(screenshotFrame);
        const QString title = QStringLiteral("查看") + attachment.name;
        button->setToolTip(plainToolTip(title));
        button->setAccessibleName(title);
        // The url is captured by value, since the loop's variable is gone by the time of a click.
        connect(button, &QToolButton::clicked, this, [this, url] { workspace_.open(url); });
        row->addWidget(button);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
    }
    // clear removed the previous stretch with the buttons, so each rebuild adds one to keep them
    // at the left.
    row->addStretch(1);
    screenshotRow_->setVisible(!record.ticket.attachments.empty());
}

void FeedbackDetail::showConversation(const FeedbackRecord& record) {
    shownMessages_ = record.ticket.messages;
    clear(conversation_->layout());
    for (const FeedbackMessage& message : record.ticket.messages) {
        QWidget* card = messageCard(message, conversation_);
        conversation_->layout()->addWidget(card);
        card->show();
    }
    conversation_->setVisible(!record.ticket.messages.empty());
}

// Empty both for a record without a draft and for an id the store does not know, such as the empty
// id_ before the first showRecord.
QString FeedbackDetail::followUpDraft() const {
    const FeedbackRecord* record = feedback_.record(id_);
    return record && record->draftMessage ? *record->draftMessage : QString();
}

void FeedbackDetail::editFollowUp() {
    feedback_.setMessageDraft(id_, followUpText_->text());
    // The store refuses edits while it is busy or cannot write; the box then shows what it keeps.
    followUpText_->setText(followUpDraft());
}

QList<QWidget*> FeedbackDetail::screenshots() const {
    QList<QWidget*> shown;
    for (QToolButton* button : screenshotRow_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        // Buttons of an earlier ticket may still be children while they await deletion; clear hid
        // them, and this test leaves them out. It asks about visibility relative to this page, so
        // the window itself need not be on screen.
        if (button->isVisibleTo(this)) {
            shown.append(button);
        }
    }
    return shown;
}

// Goes by the layout instead of the children, because clear takes old cards out of it at once
// although they are deleted later.
QList<QWidget*> FeedbackDetail::cards() const {
    QList<QWidget*> shown;
    for (int index = 0; index < conversation_->layout()->count(); ++index) {
        shown.append(conversation_->layout()->itemAt(index)->widget());
    }
    return shown;
}

} // namespace corvelle
