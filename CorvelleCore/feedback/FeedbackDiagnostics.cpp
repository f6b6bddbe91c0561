/*
 * Writes the diagnostics with their local keys and reads them in either key form.
 */
#include "feedback/FeedbackDiagnostics.h"

namespace corvelle {

void FeedbackDiagnostics::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("appVersion").string(appVersion);
    // Keys are written in ascending order, so this one precedes osVersion, while the initializers
    // in fromJson have to follow the order in which the fields are declared.
    out.key("architecture").string(architecture);
    out.key("osVersion").string(osVersion);
    out.endObject();
}

FeedbackDiagnostics FeedbackDiagnostics::fromJson(const Json::Value& value, FeedbackKeyForm form) {
    const Json::Value& object = Json::toObject(value, "diagnostics");
    return {
        .appVersion = FeedbackKeys::required(object, "appVersion", form, Json::toString),
        .osVersion = FeedbackKeys::required(object, "osVersion", form, Json::toString),
        .architecture = FeedbackKeys::required(object, "architecture", form, Json::toString),
    };
}

} // namespace corvelle
