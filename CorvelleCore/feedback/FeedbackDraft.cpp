/*
 * Decides whether a draft may be sent and converts it to and from its local JSON form. The length
 * check counts Unicode scalar values, not the UTF-16 units that QString::size gives.
 */
#include "feedback/FeedbackDraft.h"

#include "feedback/FeedbackKeyForm.h"
#include "foundation/Json.h"

namespace corvelle {

bool FeedbackDraft::canSubmit() const {
    // Trimming serves the blank test only; surrounding white space still counts towards the limit.
    return !body.trimmed().isEmpty() && unicodeScalarCount(body) <= maximumBodyLength;
}

qsizetype FeedbackDraft::unicodeScalarCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        // A pair takes one extra step, so "A" and an emoji outside the BMP are three units but
        // count two. The bounds test covers a text that ends in a high surrogate.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
    }
    return count;
}

void FeedbackDraft::toJson(Json::Writer& out) const {
    out.beginObject();
    FeedbackKeys::writeList(out.key("attachments"), attachments);
    out.key("body").string(body);
    out.key("category").string(category.rawValue());
    out.key("includeDiagnostics").boolean(includeDiagnostics);
    out.endObject();
}

FeedbackDraft FeedbackDraft::fromJson(const Json::Value& value) {
    constexpr FeedbackKeyForm form = FeedbackKeyForm::local;
    const Json::Value& object = Json::toObject(value, "draft");
    return {
        .category = FeedbackKeys::required(object, "category", form, FeedbackKeys::category),
        .body = FeedbackKeys::required(object, "body", form, Json::toString),
        .includeDiagnostics = FeedbackKeys::required(object, "includeDiagnostics", form, Json::toBool),
        .attachments = FeedbackKeys::required(object, "attachments", form,
                                              FeedbackKeys::listOf<FeedbackAttachment>(form)),
    };
}

} // namespace corvelle
