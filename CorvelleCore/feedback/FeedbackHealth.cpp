/*
 * Reads the availability answer and judges it separately: an answer with another service name or
 * version still decodes, and only isReady turns it down.
 */
#include "feedback/FeedbackHealth.h"

#include "foundation/Json.h"

namespace corvelle {

bool FeedbackHealth::isReady() const {
    return service == u"corvelle-feedback" && version == 1;
}

FeedbackHealth FeedbackHealth::decode(const QByteArray& bytes) {
    return fromJson(Json::Document::parse(bytes).root());
}

FeedbackHealth FeedbackHealth::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "health");
    return {
        .service = Json::required(object, "service", Json::toString),
        .version = Json::required(object, "version", Json::toInteger<qint64>),
    };
}

} // namespace corvelle
