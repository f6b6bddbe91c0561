/*
 * Writes an attachment with its local keys only, but reads it in whichever key form the caller
 * names, passing that form to every lookup; a missing member fails the read and gets no default.
 */
#include "feedback/FeedbackAttachment.h"

namespace corvelle {

void FeedbackAttachment::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("id").string(id);
    out.key("name").string(name);
    out.key("size").integer(size);
    out.endObject();
}

FeedbackAttachment FeedbackAttachment::fromJson(const Json::Value& value, FeedbackKeyForm form) {
    const Json::Value& object = Json::toObject(value, "attachment");
    return {
        .id = FeedbackKeys::required(object, "id", form, Json::toString),
        .name = FeedbackKeys::required(object, "name", form, Json::toString),
        .size = FeedbackKeys::required(object, "size", form, Json::toInteger<qint64>),
    };
}

} // namespace corvelle
