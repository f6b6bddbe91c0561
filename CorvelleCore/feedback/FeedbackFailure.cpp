/*
 * Builds the failures of the feedback subsystem and turns an error answer into the text for the
 * user. forStatus first looks for a code in the body, then falls back on a table by status, and
 * last on a general text, so it yields a failure for whatever status it gets.
 */
#include "feedback/FeedbackFailure.h"

#include "foundation/Json.h"

#include <QStringView>

namespace corvelle {

namespace {

struct StatusText {
    int status;
    QStringView text;
};

// Consulted only after the codes: a 409 with any code but "duplicate_content", or none, gets the
// text here.
constexpr StatusText statusTexts[] = {
    {401, u"反馈凭证不可用，请检查系统钥匙串。"}, {404, u"未找到这条反馈，服务可能已迁移。"},
    {409, u"反馈内容已更新，请刷新后重试。"},     {413, u"截图或正文过大，请缩小后重试。"},
    {429, u"提交过于频繁，请稍后重试。"},
};

} // namespace

FeedbackFailure::FeedbackFailure(Kind kind, const QString& description)
    : std::runtime_error(description.toStdString()), kind_(kind), description_(description) {}

FeedbackFailure FeedbackFailure::message(const QString& text) {
    return FeedbackFailure(Kind::message, text);
}

FeedbackFailure FeedbackFailure::duplicateContent() {
    return FeedbackFailure(Kind::duplicateContent,
                           QStringLiteral("相同内容近期已经提交，请在原反馈中补充，或修改内容后再提交。"));
}

FeedbackFailure FeedbackFailure::forStatus(int status, const QByteArray& body) {
    const std::optional<QString> code = errorCode(body);
    // An absent code compares unequal, so an unreadable body falls through to the status. This
    // result has a kind of its own, which lets callers tell it from the plain messages.
    if (status == 409 && code == u"duplicate_content") {
        return duplicateContent();
    }
    if (status == 429 && code == u"daily_limit") {
        return message(QStringLiteral("今天的提交量已达到上限，内容已保存在本机，请明天再试。"));
    }
    if (status == 429 && code == u"submission_pending") {
        return message(QStringLiteral("相同内容正在处理，内容已保存在本机，请稍后重试原提交。"));
    }
    for (const StatusText& entry : statusTexts) {
        if (entry.status == status) {
            return message(entry.text.toString());
        }
    }
    // Reached by a status outside the table, such as 503.
    return message(QStringLiteral("反馈服务暂时不可用，内容已保存在本机，请稍后重试。"));
}

std::optional<QString> FeedbackFailure::errorCode(const QByteArray& body) {
    // Checked before parsing, so an oversized body is never parsed.
    if (body.size() > maximumErrorBodyBytes) {
        return std::nullopt;
    }
    try {
        const Json::Document document = Json::Document::parse(body);
        if (!document.root().IsObject()) {
            return std::nullopt;
        }
        const Json::Value* code = Json::find(document.root(), "code");
        // Tested here so that a code of another type counts as none.
        if (!code || !code->IsString()) {
            return std::nullopt;
        }
        return Json::toString(*code, "code");
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace corvelle
