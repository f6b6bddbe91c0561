/*
 * Lets one member list serve both directions of a receipt's JSON. Each key is given in a single
 * spelling, so the form passed in does not change what is written or accepted.
 */
#include "analytics/AnalyticsReceipt.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("event_id"), self.eventID);
    visit(Key("revision"), self.revision);
};

} // namespace

void AnalyticsReceipt::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsReceipt AnalyticsReceipt::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsReceipt>(value, "receipt", form, members);
}

} // namespace corvelle
