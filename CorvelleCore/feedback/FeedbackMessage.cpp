/*
 * Converts a message to and from JSON: writing uses the field names as keys, while reading accepts
 * either key form and requires all four members.
 */
#include "feedback/FeedbackMessage.h"

namespace corvelle {

void FeedbackMessage::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("author").string(author);
    out.key("body").string(body);
    out.key("createdAt").number(createdAt);
    out.key("id").string(id);
    out.endObject();
}

// In the reply form "created_at" is found as createdAt; the field names passed here stay the same
// for both forms.
FeedbackMessage FeedbackMessage::fromJson(const Json::Value& value, FeedbackKeyForm form) {
    const Json::Value& object = Json::toObject(value, "message");
    return {
        .id = FeedbackKeys::required(object, "id", form, Json::toString),
        .author = FeedbackKeys::required(object, "author", form, Json::toString),
        .body = FeedbackKeys::required(object, "body", form, Json::toString),
        .createdAt = FeedbackKeys::required(object, "createdAt", form, Json::toDouble),
    };
}

} // namespace corvelle
