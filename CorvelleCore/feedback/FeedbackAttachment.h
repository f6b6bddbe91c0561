#pragma once

#include "feedback/FeedbackKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>
#include <QtGlobal>

namespace corvelle {

// One screenshot of a draft or a ticket: `id` names its stored JPEG file and `size` is that file's length.
struct FeedbackAttachment {
    QString id;
    QString name;
    qint64 size = 0;

    bool operator==(const FeedbackAttachment&) const = default;

    // The local form.
    void toJson(Json::Writer& out) const;
    static FeedbackAttachment fromJson(const Json::Value& value, FeedbackKeyForm form);
};

} // namespace corvelle
