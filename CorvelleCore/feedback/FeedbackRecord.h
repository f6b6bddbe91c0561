#pragma once

#include "feedback/FeedbackMessage.h"
#include "feedback/FeedbackTicket.h"
#include "foundation/JsonForward.h"

#include <QString>

#include <optional>

namespace corvelle {

// One local ticket and what of it the service has yet to confirm. Every request for it goes to `endpoint`,
// the address it was submitted to, with that address's token.
struct FeedbackRecord {
    // What one synchronisation step sends for a record.
    enum class Exchange { submit, addMessage, fetch };

    FeedbackTicket ticket;
    QString endpoint;
    bool pendingSubmission = false;
    std::optional<FeedbackMessage> pendingMessage;
    // The follow-up being typed; an empty text is kept as one.
    std::optional<QString> draftMessage;

    bool operator==(const FeedbackRecord&) const = default;

    // A pending submission comes first, even beside a pending message, which its success clears too.
    Exchange exchange() const;

    // The archive's form; the optional members are left out without a value.
    void toJson(Json::Writer& out) const;
    static FeedbackRecord fromJson(const Json::Value& value);
};

} // namespace corvelle
