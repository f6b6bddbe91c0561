#include "feedback/FeedbackView.h"

namespace corvelle {

FeedbackView::FeedbackView(FeedbackStore& feedback, QWidget* parent) : QWidget(parent), feedback_(feedback) {}

} // namespace corvelle
