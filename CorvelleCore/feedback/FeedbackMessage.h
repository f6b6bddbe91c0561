#pragma once

#include "feedback/FeedbackKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>

namespace corvelle {

// One message of a ticket's conversation. `author` is free text: "user" for what the user adds.
struct FeedbackMessage {
    QString id;
    QString author;
    QString body;
    // Seconds since 1970.
    double createdAt = 0;

    bool operator==(const FeedbackMessage&) const = default;

    // The local form.
    void toJson(Json::Writer& out) const;
    static FeedbackMessage fromJson(const Json::Value& value, FeedbackKeyForm form);
};

} // namespace corvelle
