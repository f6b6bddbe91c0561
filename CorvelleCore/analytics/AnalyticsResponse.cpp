#include "analytics/AnalyticsResponse.h"

#include "analytics/AnalyticsMembers.h"

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

constexpr auto members = [](auto& self, auto&& visit) { visit(Key("accepted"), self.accepted); };

} // namespace

AnalyticsResponse AnalyticsResponse::fromJson(const Json::Value& value) {
    // The receipts' keys are the same in both forms.
    return AnalyticsMembers::read<AnalyticsResponse>(value, "response", AnalyticsKeyForm::wire, members);
}

AnalyticsResponse AnalyticsResponse::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
