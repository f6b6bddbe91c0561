/*
 * Maps a report to and from JSON through one member list that both directions share. The form
 * chosen by the caller is handed down to the nested counts, preferences and environment, so a
 * whole document keeps to one spelling of its keys.
 */
#include "analytics/AnalyticsReport.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("schemaVersion", "schema_version"), self.schemaVersion);
    visit(Key("eventID", "event_id"), self.eventID);
    visit(Key("installationID", "installation_id"), self.installationID);
    visit(Key("kind"), self.kind);
    visit(Key("day"), self.day);
    visit(Key("observedAt", "observed_at"), self.observedAt);
    visit(Key("updatedAt", "updated_at"), self.updatedAt);
    visit(Key("revision"), self.revision);
    visit(Key("sequence"), self.sequence);
    // A plain string and not an optional, so it is written even when empty and must be present on
    // reading.
    visit(Key("cohort"), self.cohort);
    visit(Key("counts"), self.counts);
    visit(Key("preferences"), self.preferences);
    visit(Key("environment"), self.environment);
};

} // namespace

void AnalyticsReport::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsReport AnalyticsReport::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsReport>(value, "report", form, members);
}

} // namespace corvelle
