/*
 * Writes a batch as one JSON object, in its wire form for an upload; the member list hands the
 * chosen key form on with the reports, and an empty batch is still encoded.
 */
#include "analytics/AnalyticsBatch.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) { visit(Key("reports"), self.reports); };

} // namespace

void AnalyticsBatch::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

QByteArray AnalyticsBatch::encoded() const {
    Json::Writer writer;
    toJson(writer, AnalyticsKeyForm::wire);
    return writer.take();
}

} // namespace corvelle
