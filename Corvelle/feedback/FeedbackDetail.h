#pragma once

#include "feedback/FeedbackRecord.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace corvelle {

class ActivityIndicator;
class FeedbackStore;
class FeedbackTextBox;
class SettingsActionButton;
class Workspace;

// One ticket of the history: its state, text and screenshots, the conversation with the maker, what is
// still to be sent, and the follow-up box while the ticket takes one. Its button sends what is pending or
// asks the service for news; the store decides which. Shown again from the record on every change.
class FeedbackDetail : public QWidget {
    Q_OBJECT

public:
    FeedbackDetail(FeedbackStore& feedback, Workspace& workspace, QWidget* parent = nullptr);
    ~FeedbackDetail() override;

    void showRecord(const FeedbackRecord& record);

    SettingsActionButton* syncButton() const { return sync_; }
    QLabel* statusLine() const { return status_; }
    // The screenshots shown, as buttons that open them.
    QList<QWidget*> screenshots() const;
    // The conversation's cards, in order.
    QList<QWidget*> cards() const;
    QLabel* pendingMessage() const { return pendingMessage_; }
    // The follow-up box with its title, editor, counter and send button.
    QWidget* followUp() const { return followUp_; }
    FeedbackTextBox* followUpText() const { return followUpText_; }
    QLabel* followUpCounter() const { return followUpCounter_; }
    SettingsActionButton* sendButton() const { return send_; }

private:
    QWidget* makeFollowUp();
    void showScreenshots(const FeedbackRecord& record);
    void showConversation(const FeedbackRecord& record);
    void editFollowUp();
    // The follow-up as the store keeps it for the ticket shown.
    QString followUpDraft() const;

    FeedbackStore& feedback_;
    Workspace& workspace_;
    QString id_;

    QLabel* category_ = nullptr;
    ActivityIndicator* progress_ = nullptr;
    SettingsActionButton* sync_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* body_ = nullptr;
    QWidget* screenshotRow_ = nullptr;
    std::vector<FeedbackAttachment> shownAttachments_;
    QWidget* conversation_ = nullptr;
    std::vector<FeedbackMessage> shownMessages_;
    QLabel* pendingMessage_ = nullptr;
    QWidget* followUp_ = nullptr;
    FeedbackTextBox* followUpText_ = nullptr;
    QLabel* followUpCounter_ = nullptr;
    SettingsActionButton* send_ = nullptr;
};

} // namespace corvelle
