#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// What kind of feedback a ticket is; the raw value is also its identifier and its form in JSON.
struct FeedbackCategory : Enumeration<FeedbackCategory> {
    enum Value : std::uint8_t { suggestion, problem, other };
    static constexpr std::array<TitledEnumerationCase<Value>, 3> table{{
        {suggestion, u"suggestion", u"功能建议"},
        {problem, u"problem", u"遇到问题"},
        {other, u"other", u"其他反馈"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
