/*
 * Stores the feedback archive as one JSON object and reads it back. Writing delegates to the draft
 * and the records; reading checks the schema version before it touches either, so a file of
 * another version fails as such and not over some member.
 */
#include "feedback/FeedbackArchive.h"

#include "foundation/Json.h"

namespace corvelle {

void FeedbackArchive::toJson(Json::Writer& out) const {
    out.beginObject();
    if (activatedEndpoint) {
        out.key("activatedEndpoint").string(*activatedEndpoint);
    }
    // The keys go out in ascending order, with or without the endpoint.
    draft.toJson(out.key("draft"));
    FeedbackKeys::writeList(out.key("records"), records);
    out.key("schemaVersion").integer(schemaVersion);
    out.endObject();
}

QByteArray FeedbackArchive::encode() const {
    return Json::encode(*this);
}

FeedbackArchive FeedbackArchive::decode(const QByteArray& bytes) {
    const Json::Document document = Json::parseObject(bytes);
    // A reference into document, which must therefore outlive the reading of the records.
    const Json::Value& object = document.root();
    if (Json::required(object, "schemaVersion", Json::toInteger<qint64>) != schemaVersion) {
        Json::fail("schemaVersion", "unknown schema version");
    }
    FeedbackArchive archive{
        .draft = Json::required(object, "draft", FeedbackDraft::fromJson),
        .records = {},
        .activatedEndpoint = Json::optional(object, "activatedEndpoint", Json::toString),
    };
    for (const Json::Value& record : Json::required(object, "records", Json::toArray)) {
        archive.records.push_back(FeedbackRecord::fromJson(record));
    }
    return archive;
}

} // namespace corvelle
