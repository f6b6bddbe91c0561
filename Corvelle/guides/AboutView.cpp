#include "guides/AboutView.h"

namespace corvelle {

AboutView::AboutView(std::function<void()> onDone, std::function<void()> onFeedback, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)), onFeedback_(std::move(onFeedback)) {}

} // namespace corvelle
