#include "support/SupportView.h"

namespace corvelle {

SupportView::SupportView(SupportService& support, std::function<void()> onDone,
                         std::function<void()> onFeedback, QString methodID, bool thanking, QWidget* parent)
    : QWidget(parent), support_(support), onDone_(std::move(onDone)), onFeedback_(std::move(onFeedback)),
      methodID_(std::move(methodID)), thanking_(thanking) {}

} // namespace corvelle
