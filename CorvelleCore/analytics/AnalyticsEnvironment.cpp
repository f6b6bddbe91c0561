/*
 * Builds the snapshot of program and machine that goes into a report, and carries it to and from
 * JSON through one member list. The constructor for new snapshots bounds the screen count, while
 * fromJson fills the fields from the document.
 */
#include "analytics/AnalyticsEnvironment.h"

#include "analytics/AnalyticsMembers.h"

#include <algorithm>
#include <utility>

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

// Two spellings give the file's name and then the wire's; "architecture" is spelled alike in both.
constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("appVersion", "app_version"), self.appVersion);
    visit(Key("appBuild", "app_build"), self.appBuild);
    visit(Key("osVersion", "os_version"), self.osVersion);
    visit(Key("architecture"), self.architecture);
    visit(Key("screenCount", "screen_count"), self.screenCount);
};

} // namespace

// The trailing underscores keep the parameters apart from the fields they initialise. A screen
// count of 0 becomes 1 and one of 5 becomes 3.
AnalyticsEnvironment::AnalyticsEnvironment(QString appVersion_, QString appBuild_, QString osVersion_,
                                           QString architecture_, std::int64_t screenCount_)
    : appVersion(std::move(appVersion_)), appBuild(std::move(appBuild_)), osVersion(std::move(osVersion_)),
      architecture(std::move(architecture_)),
      screenCount(std::clamp(screenCount_, fewestScreens, mostScreens)) {}

void AnalyticsEnvironment::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsEnvironment AnalyticsEnvironment::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsEnvironment>(value, "environment", form, members);
}

} // namespace corvelle
