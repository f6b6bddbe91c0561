#include "feedback/FeedbackStore.h"

namespace corvelle {

FeedbackStore::FeedbackStore(std::optional<QString> endpoint, QObject* parent)
    : QObject(parent), endpoint_(std::move(endpoint)) {}

bool FeedbackStore::save() {
    return false;
}

QCoro::Task<> FeedbackStore::checkAvailability() {
    co_return;
}

} // namespace corvelle
