#pragma once

#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackCategory.h"
#include "feedback/FeedbackDiagnostics.h"
#include "feedback/FeedbackKeyForm.h"
#include "feedback/FeedbackMessage.h"
#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace corvelle {

// One piece of feedback as the service knows it. The status stays the service's text, so a status without a
// title never makes a ticket unreadable.
struct FeedbackTicket {
    QString id;
    FeedbackCategory category;
    QString body;
    std::optional<FeedbackDiagnostics> diagnostics;
    std::vector<FeedbackAttachment> attachments;
    QString status;
    // Seconds since 1970.
    double createdAt = 0;
    double updatedAt = 0;
    std::vector<FeedbackMessage> messages;

    bool operator==(const FeedbackTicket&) const = default;

    // The title shown for the status; "处理中" for a status the program does not know.
    QString statusTitle() const;

    // The local form; without diagnostics their key is left out.
    void toJson(Json::Writer& out) const;
    // Throws DecodingError for a missing required member, a null or mistyped one, or an unknown category.
    static FeedbackTicket fromJson(const Json::Value& value, FeedbackKeyForm form);

    QByteArray encode() const;
    // One JSON object in the form.
    static FeedbackTicket decode(const QByteArray& bytes, FeedbackKeyForm form);
};

} // namespace corvelle
