/*
 * Reads the collector's answer from JSON and judges it in a separate step. A successful decode
 * shows only that the members have the right form: an answer with version 2 decodes, yet
 * identifiesCollector refuses it.
 */
#include "analytics/AnalyticsAvailability.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("service"), self.service);
    visit(Key("version"), self.version);
    visit(Key("enabled"), self.enabled);
};

} // namespace

bool AnalyticsAvailability::identifiesCollector() const {
    return service == u"corvelle-analytics" && version == 1 && enabled;
}

AnalyticsAvailability AnalyticsAvailability::decode(const QByteArray& bytes) {
    return AnalyticsMembers::read<AnalyticsAvailability>(Json::parseObject(bytes).root(), "availability",
                                                         AnalyticsKeyForm::wire, members);
}

} // namespace corvelle
