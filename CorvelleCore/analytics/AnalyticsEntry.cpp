/*
 * Carries a ledger entry to and from JSON through one member list, passing the key form on to the
 * nested report. Reading does not compare the uploaded revision with the report's own.
 */
#include "analytics/AnalyticsEntry.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("report"), self.report);
    visit(Key("uploadedRevision", "uploaded_revision"), self.uploadedRevision);
};

} // namespace

void AnalyticsEntry::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsEntry AnalyticsEntry::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsEntry>(value, "entry", form, members);
}

} // namespace corvelle
