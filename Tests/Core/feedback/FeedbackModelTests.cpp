#include "QtPrinters.h"
#include "feedback/FeedbackDraft.h"
#include "feedback/FeedbackEndpoint.h"
#include "feedback/FeedbackTicket.h"
#include "foundation/Json.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

FeedbackTicket fullTicket() {
    return {
        .id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"),
        .category = FeedbackCategory::problem,
        .body = QStringLiteral("轮盘在第二块屏幕上偏移"),
        .diagnostics = FeedbackDiagnostics{QStringLiteral("1.0.0"), QStringLiteral("Debian GNU/Linux 12"),
                                           QStringLiteral("x86_64")},
        .attachments = {{QStringLiteral("a1"), QStringLiteral("截图-1.jpg"), 48213}},
        .status = QStringLiteral("needs_info"),
        .createdAt = 1767225600.25,
        .updatedAt = 1767229200.5,
        .messages = {{QStringLiteral("m1"), QStringLiteral("admin"), QStringLiteral("请补充系统版本"),
                      1767227400.75}},
    };
}

// The service's form of fullTicket(); %1 stands for the ticket's time key, %2 for the diagnostics member.
QByteArray replyText(const char* createdKey = "created_at", const char* diagnostics = R"("diagnostics":
    {"app_version": "1.0.0", "os_version": "Debian GNU/Linux 12", "architecture": "x86_64"},)") {
    return QStringLiteral(R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "category": "problem",
        "body": "轮盘在第二块屏幕上偏移", %2
        "attachments": [{"id": "a1", "name": "截图-1.jpg", "size": 48213}],
        "status": "needs_info", "%1": 1767225600.25, "updated_at": 1767229200.5,
        "messages": [{"id": "m1", "author": "admin", "body": "请补充系统版本", "created_at": 1767227400.75}],
        "priority": "high"})")
        .arg(QString::fromLatin1(createdKey), QString::fromUtf8(diagnostics))
        .toUtf8();
}

} // namespace

TEST(FeedbackEndpoint, AcceptsOnlyABareHttpsAddress) {
    struct Case {
        const char* text;
        bool allowLocalhost;
        const char* accepted; // the URL's text, or nullptr when refused
    };
    const Case cases[] = {
        {"https://feedback.example", false, "https://feedback.example"},
        {"  https://feedback.example\n\t", false, "https://feedback.example"},
        {"\u3000https://feedback.example/\u2028", false, "https://feedback.example/"},
        {"https://feedback.example/", false, "https://feedback.example/"},
        {"https://feedback.example:8443", false, "https://feedback.example:8443"},
        {"https://feedback.example:8443/", false, "https://feedback.example:8443/"},
        {"https://feedback.example/v1", false, nullptr},
        {"https://feedback.example//", false, nullptr},
        {"https://feedback.example?", false, nullptr},
        {"https://feedback.example/?a=1", false, nullptr},
        {"https://feedback.example#", false, nullptr},
        {"https://feedback.example/#top", false, nullptr},
        {"https://user@feedback.example", false, nullptr},
        {"https://user:secret@feedback.example", false, nullptr},
        {"https://:secret@feedback.example", false, nullptr},
        {"https://", false, nullptr},
        {"https:///", false, nullptr},
        {"https:feedback.example", false, nullptr},
        {"HTTPS://feedback.example", false, nullptr},
        {"Https://feedback.example", false, nullptr},
        {"ftp://feedback.example", false, nullptr},
        {"feedback.example", false, nullptr},
        {"", false, nullptr},
        {"http://feedback.example", false, nullptr},
        {"http://localhost", false, nullptr},
        {"http://127.0.0.1:8080", false, nullptr},
        {"http://localhost", true, "http://localhost"},
        {"http://localhost:8080/", true, "http://localhost:8080/"},
        {"http://127.0.0.1", true, "http://127.0.0.1"},
        {"http://[::1]:9000", true, "http://[::1]:9000"},
        {"http://127.0.0.2", true, nullptr},
        {"http://feedback.example", true, nullptr},
        {"HTTP://localhost", true, nullptr},
        {"https://feedback.example", true, "https://feedback.example"},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url =
            FeedbackEndpoint::validated(QString::fromUtf8(c.text), c.allowLocalhost);
        SCOPED_TRACE(c.text);
        if (c.accepted) {
            ASSERT_TRUE(url.has_value());
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.accepted));
        } else {
            EXPECT_FALSE(url.has_value());
        }
    }
    EXPECT_FALSE(FeedbackEndpoint::validated(std::nullopt, true));
}

TEST(FeedbackDraft, CanSubmitANonBlankBodyOfAtMost5000Scalars) {
    const QString flag = QStringLiteral("🇨🇳"); // two scalars, one character
    struct Case {
        const char* name;
        QString body;
        bool canSubmit;
    };
    const Case cases[] = {
        {"empty", QString(), false},
        {"spaces, tabs and line breaks", QStringLiteral(" \t\n\r \u3000\u2029 "), false},
        {"one letter", QStringLiteral("a"), true},
        {"5000 letters", QString(5000, u'a'), true},
        {"5001 letters", QString(5001, u'a'), false},
        {"4999 letters and two spaces", QString(4999, u'a') + QStringLiteral("  "), false},
        {"4998 letters and two spaces", QString(4998, u'a') + QStringLiteral("  "), true},
        {"2500 flags", flag.repeated(2500), true},
        {"2500 flags and a letter", flag.repeated(2500) + u'a', false},
        {"combining marks count", QStringLiteral("e\u0301").repeated(2500) + u'x', false},
        {"a lone surrogate counts one", QString(4999, u'a') + QChar(0xD800), true},
    };
    for (const Case& c : cases) {
        FeedbackDraft draft;
        draft.body = c.body;
        EXPECT_EQ(draft.canSubmit(), c.canSubmit) << c.name;
    }
}

TEST(FeedbackDraft, TheEmptyDraftAndItsLocalForm) {
    const FeedbackDraft empty;
    EXPECT_EQ(empty.category, FeedbackCategory::suggestion);
    EXPECT_TRUE(empty.body.isEmpty());
    EXPECT_TRUE(empty.includeDiagnostics);
    EXPECT_TRUE(empty.attachments.empty());
    EXPECT_FALSE(empty.canSubmit());

    const FeedbackDraft draft{FeedbackCategory::other,
                              QStringLiteral("正文"),
                              false,
                              {{QStringLiteral("a"), QStringLiteral("截图-1.jpg"), 12}}};
    EXPECT_EQ(Json::encode(draft),
              QByteArray(R"({"attachments":[{"id":"a","name":"截图-1.jpg","size":12}],)"
                         R"("body":"正文","category":"other","includeDiagnostics":false})"));
    EXPECT_EQ(FeedbackDraft::fromJson(Json::Document::parse(Json::encode(draft)).root()), draft);

    // The defaults are the empty draft's only: a member missing from a file is refused.
    for (const char* missing : {"category", "body", "includeDiagnostics", "attachments"}) {
        QByteArray text = R"({"category":"problem","body":"x","includeDiagnostics":true,"attachments":[]})";
        text.replace(QByteArray("\"") + missing + "\"", "\"unknown\"");
        EXPECT_THROW(FeedbackDraft::fromJson(Json::Document::parse(text).root()), DecodingError) << missing;
    }
}

TEST(FeedbackTicket, ReadsTheReplyForm) {
    const FeedbackTicket expected = fullTicket();
    EXPECT_EQ(FeedbackTicket::decode(replyText(), FeedbackKeyForm::reply), expected);
    // A key without underscores is taken unchanged.
    EXPECT_EQ(FeedbackTicket::decode(replyText("createdAt"), FeedbackKeyForm::reply), expected);

    FeedbackTicket withoutDiagnostics = expected;
    withoutDiagnostics.diagnostics.reset();
    EXPECT_EQ(FeedbackTicket::decode(replyText("created_at", ""), FeedbackKeyForm::reply),
              withoutDiagnostics);
    EXPECT_EQ(
        FeedbackTicket::decode(replyText("created_at", R"("diagnostics": null,)"), FeedbackKeyForm::reply),
        withoutDiagnostics);

    struct Refused {
        const char* name;
        const char* from;
        const char* to;
    };
    const Refused refused[] = {
        {"an unknown category", R"("problem")", R"("bug")"},
        {"a category in capitals", R"("problem")", R"("Problem")"},
        {"no messages", R"("messages")", R"("replies")"},
        {"no attachments", R"("attachments")", R"("files")"},
        {"a null status", R"("needs_info")", "null"},
        {"a numeric body", R"("轮盘在第二块屏幕上偏移")", "7"},
        {"a fractional size", "48213", "48213.5"},
        {"a message without its time", R"("created_at": 1767227400.75)", R"("sent_at": 1767227400.75)"},
        {"diagnostics without a version", R"("os_version")", R"("os_name")"},
        {"diagnostics that are text",
         R"({"app_version": "1.0.0", "os_version": "Debian GNU/Linux 12", )"
         R"("architecture": "x86_64"})",
         R"("x86_64")"},
    };
    for (const Refused& r : refused) {
        QByteArray text = replyText();
        ASSERT_TRUE(text.contains(r.from)) << r.name;
        text.replace(r.from, r.to);
        EXPECT_THROW(FeedbackTicket::decode(text, FeedbackKeyForm::reply), DecodingError) << r.name;
    }
    EXPECT_THROW(FeedbackTicket::decode("[]", FeedbackKeyForm::reply), DecodingError);
    EXPECT_THROW(FeedbackTicket::decode("", FeedbackKeyForm::reply), DecodingError);
}

TEST(FeedbackTicket, StatusTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"new", "待查看"},      {"reviewing", "查看中"},  {"needs_info", "待补充"}, {"planned", "已计划"},
        {"resolved", "已解决"}, {"declined", "暂不处理"}, {"New", "处理中"},        {"needsInfo", "处理中"},
        {"", "处理中"},         {"closed", "处理中"},
    };
    for (const auto& [status, title] : cases) {
        FeedbackTicket ticket = fullTicket();
        ticket.status = QString::fromUtf8(status);
        EXPECT_EQ(ticket.statusTitle(), QString::fromUtf8(title)) << status;
    }
    // A status without a title reads normally.
    QByteArray text = replyText();
    text.replace(R"("needs_info")", R"("escalated")");
    EXPECT_EQ(FeedbackTicket::decode(text, FeedbackKeyForm::reply).statusTitle(), QStringLiteral("处理中"));
}

TEST(FeedbackTicket, TheLocalFormNamesTheFieldsAndLeavesOutMissingDiagnostics) {
    const FeedbackTicket ticket = fullTicket();
    EXPECT_EQ(FeedbackTicket::decode(ticket.encode(), FeedbackKeyForm::local), ticket);
    // The local form is also a reply the service may send: its keys have no underscores.
    EXPECT_EQ(FeedbackTicket::decode(ticket.encode(), FeedbackKeyForm::reply), ticket);

    FeedbackTicket bare = ticket;
    bare.diagnostics.reset();
    bare.attachments.clear();
    bare.messages.clear();
    EXPECT_EQ(bare.encode(),
              QByteArray(R"({"attachments":[],"body":"轮盘在第二块屏幕上偏移","category":"problem",)"
                         R"("createdAt":1767225600.25,"id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
                         R"("messages":[],"status":"needs_info","updatedAt":1767229200.5})"));
    EXPECT_EQ(FeedbackTicket::decode(bare.encode(), FeedbackKeyForm::local), bare);

    // The archive's own form has no snake-case keys.
    EXPECT_THROW(FeedbackTicket::decode(replyText(), FeedbackKeyForm::local), DecodingError);
}

TEST(FeedbackCategory, CasesRawValuesAndTitles) {
    const auto cases = FeedbackCategory::allCases();
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0], FeedbackCategory::suggestion);
    EXPECT_EQ(cases[1], FeedbackCategory::problem);
    EXPECT_EQ(cases[2], FeedbackCategory::other);
    EXPECT_EQ(FeedbackCategory(FeedbackCategory::suggestion).title(), QStringLiteral("功能建议"));
    EXPECT_EQ(FeedbackCategory(FeedbackCategory::problem).title(), QStringLiteral("遇到问题"));
    EXPECT_EQ(FeedbackCategory(FeedbackCategory::other).title(), QStringLiteral("其他反馈"));
    EXPECT_EQ(FeedbackCategory(FeedbackCategory::other).id(), QStringLiteral("other"));
    EXPECT_EQ(FeedbackCategory::fromRawValue(QStringLiteral("problem")), FeedbackCategory::problem);
    EXPECT_FALSE(FeedbackCategory::fromRawValue(QStringLiteral("Problem")));
    EXPECT_FALSE(FeedbackCategory::fromRawValue(QStringLiteral("")));
}
