#pragma once

#include "feedback/FeedbackDraft.h"
#include "feedback/FeedbackRecord.h"
#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace corvelle {

// The feedback archive, feedback.json: the composer's draft, the local tickets newest first, and the endpoint
// that last answered a health check.
struct FeedbackArchive {
    static constexpr qint64 schemaVersion = 1;

    FeedbackDraft draft;
    std::vector<FeedbackRecord> records;
    std::optional<QString> activatedEndpoint;

    bool operator==(const FeedbackArchive&) const = default;

    void toJson(Json::Writer& out) const;
    QByteArray encode() const;
    // Throws DecodingError for anything but an archive of schema version 1 whose every member reads.
    static FeedbackArchive decode(const QByteArray& bytes);
};

} // namespace corvelle
