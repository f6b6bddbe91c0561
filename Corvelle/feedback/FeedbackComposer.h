#pragma once

#include "feedback/FeedbackAttachment.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace corvelle {

class ActivityIndicator;
class FeedbackStore;
class FeedbackTextBox;
class SettingsActionButton;
class SettingsSegmentedControl;

// The feedback window's first page: the draft of the store, edited in place (every edit goes to the store,
// which saves it after a moment), its screenshots, the diagnostics choice and the submit button. It keeps
// nothing of its own and is inert while the store is busy or cannot write.
class FeedbackComposer : public QWidget {
    Q_OBJECT

public:
    // `onSubmitted` gets the id of a submitted ticket that the store keeps.
    FeedbackComposer(FeedbackStore& feedback, std::function<void(const QString& id)> onSubmitted,
                     QWidget* parent = nullptr);
    ~FeedbackComposer() override;

    QLabel* counter() const { return counter_; }
    QLabel* diagnosticsPreview() const { return preview_; }
    // Shows what the store holds now.
    void refresh();

private:
    QWidget* makeScreenshotRow();
    QWidget* makeFooter();
    void refreshThumbnails();
    void submit();

    FeedbackStore& feedback_;
    std::function<void(const QString&)> onSubmitted_;
    SettingsSegmentedControl* category_ = nullptr;
    FeedbackTextBox* body_ = nullptr;
    SettingsActionButton* addScreenshots_ = nullptr;
    QLabel* counter_ = nullptr;
    QWidget* thumbnails_ = nullptr;
    QHBoxLayout* thumbnailRow_ = nullptr;
    // The attachments the chips were made for.
    std::vector<FeedbackAttachment> shownAttachments_;
    QCheckBox* diagnostics_ = nullptr;
    QLabel* preview_ = nullptr;
    ActivityIndicator* progress_ = nullptr;
    SettingsActionButton* submit_ = nullptr;
};

} // namespace corvelle
