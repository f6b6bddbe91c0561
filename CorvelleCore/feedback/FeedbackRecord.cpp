/*
 * Chooses the next exchange of a feedback record and converts the record to and from its archived
 * JSON. The flags that exchange() reads are themselves archived, so unfinished work is picked up
 * again after a reload. The nested ticket and message write themselves under this record's keys.
 */
#include "feedback/FeedbackRecord.h"

#include "foundation/Json.h"

namespace corvelle {

FeedbackRecord::Exchange FeedbackRecord::exchange() const {
    if (pendingSubmission) {
        return Exchange::submit;
    }
    return pendingMessage ? Exchange::addMessage : Exchange::fetch;
}

void FeedbackRecord::toJson(Json::Writer& out) const {
    out.beginObject();
    // Tests for presence, not for content: a draft of "" is still written and reads back as an
    // empty draft, distinct from none.
    if (draftMessage) {
        out.key("draftMessage").string(*draftMessage);
    }
    out.key("endpoint").string(endpoint);
    if (pendingMessage) {
        pendingMessage->toJson(out.key("pendingMessage"));
    }
    out.key("pendingSubmission").boolean(pendingSubmission);
    ticket.toJson(out.key("ticket"));
    out.endObject();
}

FeedbackRecord FeedbackRecord::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "record");
    return {
        .ticket = Json::required(object, "ticket",
                                 [](const Json::Value& member) {
                                     // The ticket's reader serves both key forms, so the lambda
                                     // fixes the archive's form, as the one for the pending
                                     // message does.
                                     return FeedbackTicket::fromJson(member, FeedbackKeyForm::local);
                                 }),
        .endpoint = Json::required(object, "endpoint", Json::toString),
        .pendingSubmission = Json::required(object, "pendingSubmission", Json::toBool),
        .pendingMessage = Json::optional(object, "pendingMessage",
                                         [](const Json::Value& message) {
                                             return FeedbackMessage::fromJson(message,
                                                                              FeedbackKeyForm::local);
                                         }),
        .draftMessage = Json::optional(object, "draftMessage", Json::toString),
    };
}

} // namespace corvelle
