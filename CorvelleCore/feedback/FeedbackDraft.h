#pragma once

#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackCategory.h"
#include "foundation/JsonForward.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace corvelle {

// The user's feedback before it is sent. A default-made draft is the empty one; the defaults never stand in
// for a member missing from a file.
struct FeedbackDraft {
    // The most Unicode scalar values a body may have.
    static constexpr qsizetype maximumBodyLength = 5000;

    FeedbackCategory category = FeedbackCategory::suggestion;
    QString body;
    bool includeDiagnostics = true;
    std::vector<FeedbackAttachment> attachments;

    bool operator==(const FeedbackDraft&) const = default;

    // The body holds more than white space and line breaks, and at most maximumBodyLength scalars as typed.
    bool canSubmit() const;

    // The Unicode scalar values of the text: a flag made of two code points counts two. An unpaired surrogate
    // counts as one, as the replacement character it stands for.
    static qsizetype unicodeScalarCount(QStringView text);

    // Only the local form; every member is required.
    void toJson(Json::Writer& out) const;
    static FeedbackDraft fromJson(const Json::Value& value);
};

} // namespace corvelle
