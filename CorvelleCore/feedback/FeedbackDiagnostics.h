#pragma once

#include "feedback/FeedbackKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>

namespace corvelle {

// The environment of the user's machine, sent with a ticket only when the user asks for it.
struct FeedbackDiagnostics {
    QString appVersion;
    QString osVersion;
    QString architecture;

    bool operator==(const FeedbackDiagnostics&) const = default;

    // The local form.
    void toJson(Json::Writer& out) const;
    static FeedbackDiagnostics fromJson(const Json::Value& value, FeedbackKeyForm form);
};

} // namespace corvelle
