/*
 * Converts a ticket to and from JSON and gives the title shown for its status. encode() and
 * decode() work on bytes and rest on toJson() and fromJson(), which hand attachments, messages and
 * diagnostics to their own types. Writing has the local form only, whereas reading passes the
 * chosen form down to each nested object.
 */
#include "feedback/FeedbackTicket.h"

#include "foundation/Json.h"

#include <QStringView>

namespace corvelle {

namespace {

struct StatusTitle {
    QStringView status;
    QStringView title;
};

// The status must match exactly, including case: "needs_info" gives "待补充", while "Needs_Info"
// matches no row and gets the fallback title.
constexpr StatusTitle statusTitles[] = {
    {u"new", u"待查看"},     {u"reviewing", u"查看中"}, {u"needs_info", u"待补充"},
    {u"planned", u"已计划"}, {u"resolved", u"已解决"},  {u"declined", u"暂不处理"},
};

} // namespace

QString FeedbackTicket::statusTitle() const {
    for (const StatusTitle& entry : statusTitles) {
        if (entry.status == status) {
            return entry.title.toString();
        }
    }
    return QStringLiteral("处理中");
}

void FeedbackTicket::toJson(Json::Writer& out) const {
    out.beginObject();
    FeedbackKeys::writeList(out.key("attachments"), attachments);
    out.key("body").string(body);
    out.key("category").string(category.rawValue());
    out.key("createdAt").number(createdAt);
    if (diagnostics) {
        diagnostics->toJson(out.key("diagnostics"));
    }
    out.key("id").string(id);
    FeedbackKeys::writeList(out.key("messages"), messages);
    out.key("status").string(status);
    out.key("updatedAt").number(updatedAt);
    out.endObject();
}

FeedbackTicket FeedbackTicket::fromJson(const Json::Value& value, FeedbackKeyForm form) {
    const Json::Value& object = Json::toObject(value, "ticket");
    // The braces evaluate their members in order, so a ticket lacking both id and body is reported
    // for its id. An empty array satisfies "attachments" or "messages"; leaving out the key does
    // not.
    return {
        .id = FeedbackKeys::required(object, "id", form, Json::toString),
        .category = FeedbackKeys::required(object, "category", form, FeedbackKeys::category),
        .body = FeedbackKeys::required(object, "body", form, Json::toString),
        .diagnostics = FeedbackKeys::optional(
            object, "diagnostics", form,
            [form](const Json::Value& member) { return FeedbackDiagnostics::fromJson(member, form); }),
        .attachments = FeedbackKeys::required(object, "attachments", form,
                                              FeedbackKeys::listOf<FeedbackAttachment>(form)),
        .status = FeedbackKeys::required(object, "status", form, Json::toString),
        .createdAt = FeedbackKeys::required(object, "createdAt", form, Json::toDouble),
        .updatedAt = FeedbackKeys::required(object, "updatedAt", form, Json::toDouble),
        .messages =
            FeedbackKeys::required(object, "messages", form, FeedbackKeys::listOf<FeedbackMessage>(form)),
    };
}

QByteArray FeedbackTicket::encode() const {
    return Json::encode(*this);
}

// The parsed document is a temporary that lives until the end of this statement, so the ticket
// must own all it keeps: a view into the document would dangle after the return.
FeedbackTicket FeedbackTicket::decode(const QByteArray& bytes, FeedbackKeyForm form) {
    return fromJson(Json::Document::parse(bytes).root(), form);
}

} // namespace corvelle
