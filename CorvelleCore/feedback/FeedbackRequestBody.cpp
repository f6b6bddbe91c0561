/*
 * Builds the request bytes for a new ticket and for a follow-up message. The keys are spelled out
 * here instead of going through the ticket's toJson, which writes local names such as "createdAt"
 * and also the status, times and messages, which a submission does not carry.
 */
#include "feedback/FeedbackRequestBody.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"

namespace corvelle {

QByteArray
FeedbackRequestBody::submission(const FeedbackTicket& ticket,
                                const std::function<QByteArray(const FeedbackAttachment&)>& imageData) {
    Json::Writer out;
    out.beginObject();
    out.key("attachments").beginArray();
    for (const FeedbackAttachment& attachment : ticket.attachments) {
        out.beginObject();
        // Base64 turns every 3 bytes into 4 characters, so a 300,000-byte image adds 400,000 to
        // the body, which is held in memory whole.
        out.key("data").string(Base64::encode(imageData(attachment)));
        out.key("id").string(attachment.id);
        out.key("name").string(attachment.name);
        out.endObject();
    }
    out.endArray();
    out.key("body").string(ticket.body);
    out.key("category").string(ticket.category.rawValue());
    if (ticket.diagnostics) {
        out.key("diagnostics").beginObject();
        out.key("app_version").string(ticket.diagnostics->appVersion);
        out.key("architecture").string(ticket.diagnostics->architecture);
        out.key("os_version").string(ticket.diagnostics->osVersion);
        out.endObject();
    }
    out.key("id").string(ticket.id);
    out.endObject();
    return out.take();
}

QByteArray FeedbackRequestBody::message(const FeedbackMessage& message) {
    Json::Writer out;
    out.beginObject();
    out.key("body").string(message.body);
    out.key("id").string(message.id);
    out.endObject();
    return out.take();
}

} // namespace corvelle
