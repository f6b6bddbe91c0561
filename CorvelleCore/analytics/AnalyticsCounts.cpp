/*
 * Counts actions by kind, adds the counters up and carries them to and from JSON. One member list
 * serves both writing and reading, so the two cannot drift apart in names or order. The limit on a
 * counter is applied when it is raised, not when it is read.
 */
#include "analytics/AnalyticsCounts.h"

#include "analytics/AnalyticsMembers.h"

#include <limits>

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

// The first spelling of a key is for the file and the second for the wire; a key with one
// spelling, such as "hides", is the same in both.
constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("applicationOpens", "application_opens"), self.applicationOpens);
    visit(Key("folderOpens", "folder_opens"), self.folderOpens);
    visit(Key("websiteOpens", "website_opens"), self.websiteOpens);
    visit(Key("hides"), self.hides);
};

// Returns a reference into the given counts, so that add can change the chosen counter in place.
std::int64_t& counter(AnalyticsCounts& counts, AnalyticsAction action) {
    switch (action) {
    case AnalyticsAction::application:
        return counts.applicationOpens;
    case AnalyticsAction::folder:
        return counts.folderOpens;
    case AnalyticsAction::website:
        return counts.websiteOpens;
    case AnalyticsAction::hide:
        return counts.hides;
    }
    Q_UNREACHABLE();
}

} // namespace

void AnalyticsCounts::add(AnalyticsAction action) {
    std::int64_t& value = counter(*this, action);
    // Compared before adding, so that no value read from a file can overflow.
    value = value >= maximum ? maximum : value + 1;
}

std::int64_t AnalyticsCounts::total() const {
    // Counters read from a file are not bounded; their sum saturates instead of overflowing.
    std::int64_t sum = 0;
    for (const std::int64_t value : {applicationOpens, folderOpens, websiteOpens, hides}) {
        // The builtin leaves a wrapped result in the sum, which must be replaced. Overflow needs
        // two operands of the same sign, so the sign of the value tells which limit was passed.
        if (__builtin_add_overflow(sum, value, &sum)) {
            sum = value < 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
        }
    }
    return sum;
}

void AnalyticsCounts::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsCounts AnalyticsCounts::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsCounts>(value, "counts", form, members);
}

} // namespace corvelle
