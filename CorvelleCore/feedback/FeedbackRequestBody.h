#pragma once

#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackMessage.h"
#include "feedback/FeedbackTicket.h"

#include <QByteArray>

#include <functional>

namespace corvelle {

// The bodies of the ticket exchanges, compact JSON with the service's snake-case keys.
struct FeedbackRequestBody {
    FeedbackRequestBody() = delete;

    // The submission of a new ticket: "diagnostics" only when it has some, "attachments" always, each with
    // its image bytes in standard base64. `imageData` gives the bytes of an attachment's stored file, in the
    // ticket's order; whatever it throws ends the building before anything is sent.
    static QByteArray submission(const FeedbackTicket& ticket,
                                 const std::function<QByteArray(const FeedbackAttachment&)>& imageData);
    // A follow-up message: its id and body; the author and the time are the service's.
    static QByteArray message(const FeedbackMessage& message);
};

} // namespace corvelle
