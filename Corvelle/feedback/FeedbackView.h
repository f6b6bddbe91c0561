#pragma once

#include <QWidget>

namespace corvelle {

class FeedbackStore;

// The feedback window's content over the one feedback store.
class FeedbackView : public QWidget {
    Q_OBJECT

public:
    explicit FeedbackView(FeedbackStore& feedback, QWidget* parent = nullptr);

    FeedbackStore& feedback() const { return feedback_; }

private:
    FeedbackStore& feedback_;
};

} // namespace corvelle
