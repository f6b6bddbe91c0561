#pragma once

#include "feedback/FeedbackFailure.h"

#include <ostream>

namespace corvelle {

// Found by gtest next to the type.
inline void PrintTo(const FeedbackFailure& failure, std::ostream* os) {
    *os << (failure.kind() == FeedbackFailure::Kind::duplicateContent ? "duplicateContent: " : "message: ")
        << failure.what();
}

} // namespace corvelle
