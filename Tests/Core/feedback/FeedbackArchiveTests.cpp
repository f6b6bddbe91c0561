#include "QtPrinters.h"
#include "feedback/FeedbackArchive.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

FeedbackRecord record(bool pendingSubmission) {
    return {
        .ticket = {.id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"),
                   .category = FeedbackCategory::suggestion,
                   .body = QStringLiteral("希望轮盘支持九个方向"),
                   .diagnostics = std::nullopt,
                   .attachments = {},
                   .status = QStringLiteral("new"),
                   .createdAt = 1767225600.5,
                   .updatedAt = 1767225600.5,
                   .messages = {}},
        .endpoint = QStringLiteral("https://feedback.example/"),
        .pendingSubmission = pendingSubmission,
        .pendingMessage = std::nullopt,
        .draftMessage = std::nullopt,
    };
}

// The archive's text with one record whose members after "endpoint" are given.
QByteArray archiveWithRecord(const QByteArray& members) {
    return R"({"schemaVersion":1,"draft":{"category":"suggestion","body":"","includeDiagnostics":true,)"
           R"("attachments":[]},"records":[{"ticket":)" +
           record(false).ticket.encode() + R"(,"endpoint":"https://feedback.example/")" + members + "}]}";
}

} // namespace

TEST(FeedbackArchive, WritesEveryMemberButTheAbsentOptionalsAndReadsThemBack) {
    const FeedbackArchive empty;
    EXPECT_EQ(empty.encode(), QByteArray(R"({"draft":{"attachments":[],"body":"","category":"suggestion",)"
                                         R"("includeDiagnostics":true},"records":[],"schemaVersion":1})"));
    EXPECT_EQ(FeedbackArchive::decode(empty.encode()), empty);

    FeedbackRecord full = record(false);
    full.pendingMessage =
        FeedbackMessage{QStringLiteral("m-1"), QStringLiteral("user"), QStringLiteral("补充"), 1767229300};
    full.draftMessage = QString();
    const FeedbackArchive archive{
        .draft = {FeedbackCategory::problem,
                  QStringLiteral("草稿"),
                  false,
                  {{QStringLiteral("a"), QStringLiteral("截图-1.jpg"), 10}}},
        .records = {full, record(true)},
        .activatedEndpoint = QStringLiteral("https://feedback.example/"),
    };
    EXPECT_EQ(FeedbackArchive::decode(archive.encode()), archive);
    const QByteArray bare = Json::encode(record(true));
    EXPECT_FALSE(bare.contains("pendingMessage"));
    EXPECT_FALSE(bare.contains("draftMessage"));
}

TEST(FeedbackArchive, OptionalMembersMayBeMissingOrNullButRequiredOnesMayNot) {
    const FeedbackRecord expected = record(false);
    for (const QByteArray& members : {QByteArray(R"(,"pendingSubmission":false)"),
                                      QByteArray(R"(,"pendingSubmission":false,"pendingMessage":null,)"
                                                 R"("draftMessage":null,"unknown":[1])")}) {
        const FeedbackArchive read = FeedbackArchive::decode(archiveWithRecord(members));
        ASSERT_EQ(read.records.size(), 1u) << members.constData();
        EXPECT_EQ(read.records[0], expected);
        EXPECT_EQ(read.activatedEndpoint, std::nullopt);
    }
    EXPECT_EQ(FeedbackArchive::decode(archiveWithRecord(R"(,"pendingSubmission":true,"draftMessage":"")"))
                  .records[0]
                  .draftMessage,
              QString());

    const std::pair<const char*, QByteArray> refused[] = {
        {"no pendingSubmission", archiveWithRecord("")},
        {"pendingSubmission as a number", archiveWithRecord(R"(,"pendingSubmission":0)")},
        {"a message draft that is no text",
         archiveWithRecord(R"(,"pendingSubmission":false,"draftMessage":7)")},
        {"schema version 2",
         R"({"schemaVersion":2,"draft":{"category":"other","body":"","includeDiagnostics":)"
         R"(true,"attachments":[]},"records":[]})"},
        {"schema version 1.5", R"({"schemaVersion":1.5,"draft":{"category":"other","body":"",)"
                               R"("includeDiagnostics":true,"attachments":[]},"records":[]})"},
        {"no records",
         R"({"schemaVersion":1,"draft":{"category":"other","body":"","includeDiagnostics":true,)"
         R"("attachments":[]}})"},
        {"null records", R"({"schemaVersion":1,"draft":{"category":"other","body":"","includeDiagnostics":)"
                         R"(true,"attachments":[]},"records":null})"},
        {"no draft", R"({"schemaVersion":1,"records":[]})"},
        {"an array", "[]"},
        {"not JSON", "schemaVersion: 1"},
    };
    for (const auto& [name, text] : refused) {
        EXPECT_THROW(FeedbackArchive::decode(text), DecodingError) << name;
    }
}

TEST(FeedbackRecord, ThePendingChangeChoosesTheExchange) {
    FeedbackRecord both = record(true);
    both.pendingMessage =
        FeedbackMessage{QStringLiteral("m"), QStringLiteral("user"), QStringLiteral("b"), 1};
    FeedbackRecord message = both;
    message.pendingSubmission = false;
    EXPECT_EQ(record(true).exchange(), FeedbackRecord::Exchange::submit);
    EXPECT_EQ(both.exchange(), FeedbackRecord::Exchange::submit);
    EXPECT_EQ(message.exchange(), FeedbackRecord::Exchange::addMessage);
    EXPECT_EQ(record(false).exchange(), FeedbackRecord::Exchange::fetch);
}
