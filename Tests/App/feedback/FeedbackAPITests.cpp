/*
 * Runs the feedback client over real HTTPS against a local server whose answers the tests script
 * route by route. The fixture makes its certificate authority known through the environment before
 * it creates the client. Calls go through run and collect, which turn a coroutine's result or
 * exception into an Outcome that can be compared after the event loop has finished the call. The
 * tests then check two sides: what the caller got, and what the server logged as method, path,
 * headers and body. Scripted routes cover the health check, refused addresses, error texts, size
 * limits, request bodies, path encoding and transport errors.
 */
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "LocalHttpsServer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "feedback/FeedbackAPI.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackPrinters.h"
#include "feedback/FeedbackRequestBody.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"

#include <QCoroTask>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvelle {
namespace {

using test::LocalHttpsServer;
using test::TestCertificateAuthority;
using test::TestRoute;

// Default for both the reply and the route in fetch, so the ticket that comes back matches the one
// asked for.
const QString ticketId = QStringLiteral("6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60");

// A ticket as the service sends it, with the given body text.
QByteArray replyTicket(const QString& id = ticketId, const QByteArray& body = "想要更多轮盘样式") {
    // The id and body are spliced in without JSON escaping, so they must not contain quotes,
    // backslashes or control characters. With an empty body the result is the bare frame, whose
    // length the size test subtracts from the limit.
    return R"({"id":")" + id.toUtf8() + R"(","category":"suggestion","body":")" + body +
           R"(","attachments":[],"status":"new","created_at":1767225600,"updated_at":1767225600,"messages":[]})";
}

// How one call ended.
struct Outcome {
    std::optional<FeedbackTicket> ticket;
    std::optional<FeedbackFailure> failure;
    std::optional<TransportError::Kind> transport;
    bool done = false;

    // Does not look at ticket, because a health check succeeds without one. A call that never
    // finished does not count as a success either.
    bool succeeded() const { return done && !failure && !transport; }
    // Empty after a transport error as well as after success, so an empty text alone does not
    // prove that a call worked.
    QString text() const { return failure ? failure->description() : QString(); }
};

// Takes the call by value so that the lambda, and with it the captures its coroutine uses, stays
// alive in this frame across suspensions. The outcome is a reference and must outlive the task. An
// exception of another type is not caught here and leaves done false.
QCoro::Task<> collect(std::function<QCoro::Task<std::optional<FeedbackTicket>>()> call, Outcome& outcome) {
    try {
        outcome.ticket = co_await call();
    } catch (const FeedbackFailure& failure) {
        outcome.failure = failure;
    } catch (const TransportError& error) {
        outcome.transport = error.kind;
    }
    // Set last, so whoever waits for done finds the other members already filled in.
    outcome.done = true;
}

// The feedback client against a local HTTPS server that it trusts through SSL_CERT_FILE.
class FeedbackAPITest : public ::testing::Test {
protected:
    // The order matters: the certificate is written and the environment points to it before the
    // client is made. That is why api is a pointer filled in here and not a member constructed
    // along with the others. SSL_CERT_DIR is removed so that a directory from the surrounding
    // system does not add further authorities.
    FeedbackAPITest() {
        test::writeFile(folder.file(QStringLiteral("ca.pem")), authority.pem());
        environment.set("SSL_CERT_FILE", folder.file(QStringLiteral("ca.pem")));
        environment.unset("SSL_CERT_DIR");
        api = std::make_unique<FeedbackAPI>();
    }

    QString endpoint(const char* trailing = "") const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(trailing));
    }

    // Blocks the test while the event loop keeps running, which both the client and the local
    // server need. The outcome is declared before the task because the coroutine writes into it by
    // reference. If the wait gives up, the test records a failure and the returned outcome has
    // done false.
    Outcome run(std::function<QCoro::Task<std::optional<FeedbackTicket>>()> call) {
        Outcome outcome;
        QCoro::Task<> task = collect(std::move(call), outcome);
        EXPECT_TRUE(test::waitUntil([&outcome] { return outcome.done; }));
        return outcome;
    }

    Outcome checkAvailability(const QString& at) {
        // The health check yields no value, so it is wrapped to return an empty ticket and can
        // share run with the ticket requests.
        return run([this, at]() -> QCoro::Task<std::optional<FeedbackTicket>> {
            co_await api->checkAvailability(at);
            co_return std::nullopt;
        });
    }

    // Sends a fixed token, which the header checks later expect as "Bearer tok3n". Leaving out the
    // body passes no value at all, which is not the same as passing an empty array.
    Outcome request(const QString& at, const QString& path, const QByteArray& method,
                    std::optional<QByteArray> body = std::nullopt) {
        return run([=, this]() -> QCoro::Task<std::optional<FeedbackTicket>> {
            co_return co_await api->request(at, path, method, QStringLiteral("tok3n"), body);
        });
    }

    // Sets the route again on each call, so a test can fetch the same ticket repeatedly and get a
    // different scripted answer every time.
    Outcome fetch(const TestRoute& route) {
        server.route(FeedbackAPI::ticketPath(ticketId).toLatin1(), route);
        return request(endpoint(), FeedbackAPI::ticketPath(ticketId), "GET");
    }

    // Destruction runs in reverse: the client goes first, then the server, and the environment is
    // restored last, after everything that was built under it.
    test::ScopedEnvironment environment;
    test::TempDir folder;
    TestCertificateAuthority authority{QStringLiteral("Corvelle Feedback Test CA")};
    LocalHttpsServer server{authority};
    std::unique_ptr<FeedbackAPI> api;
};

// Declares JSON even for bodies that are not JSON, so when such an answer is rejected the content
// type is not the reason.
TestRoute answer(int status, const QByteArray& body = {}) {
    TestRoute route;
    route.status = status;
    route.body = body;
    route.headers = {{"Content-Type", "application/json"}};
    return route;
}

// A correct health answer padded to the given length with an extra member.
QByteArray healthOfLength(qsizetype length) {
    QByteArray body = R"({"service":"corvelle-feedback","version":1,"padding":""})";
    // Inserts before the closing quote and brace, that is, inside the empty padding string. The
    // text has 56 bytes without padding, so a length of 1024 adds 968 letters; a length under 56
    // is not possible.
    body.insert(body.size() - 2, QByteArray(length - body.size(), 'x'));
    return body;
}

TEST_F(FeedbackAPITest, TheHealthCheckAsksPlainlyAndAcceptsOnlyTheExactAnswer) {
    const QString notReady = QStringLiteral("反馈服务暂未就绪。");
    struct Case {
        const char* name;
        TestRoute route;
        bool available;
    };
    // Most rejected cases differ from the good answer in one respect. 201 and 500 carry the right
    // body, so the status decides; 1025 bytes has the right members, so the length decides. Member
    // order and unknown members make no difference, but the letter case of the name and the JSON
    // type of the version do.
    const Case cases[] = {
        {"the answer", answer(200, R"({"service":"corvelle-feedback","version":1})"), true},
        {"extra members", answer(200, R"({"version":1,"region":"cn","service":"corvelle-feedback"})"), true},
        {"1024 bytes", answer(200, healthOfLength(1024)), true},
        {"1025 bytes", answer(200, healthOfLength(1025)), false},
        {"204", answer(204), false},
        {"201", answer(201, R"({"service":"corvelle-feedback","version":1})"), false},
        {"version 2", answer(200, R"({"service":"corvelle-feedback","version":2})"), false},
        {"version as text", answer(200, R"({"service":"corvelle-feedback","version":"1"})"), false},
        {"another name", answer(200, R"({"service":"Corvelle-Feedback","version":1})"), false},
        {"no version", answer(200, R"({"service":"corvelle-feedback"})"), false},
        {"not JSON", answer(200, "ok"), false},
        {"500", answer(500, R"({"service":"corvelle-feedback","version":1})"), false},
        {"a redirect", TestRoute::redirect(302, "/elsewhere"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/health", c.route);
        // The redirect target would pass the check, so a client that followed the redirect would
        // wrongly report the service as available.
        server.route("/elsewhere", answer(200, R"({"service":"corvelle-feedback","version":1})"));
        const Outcome outcome = checkAvailability(endpoint());
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.succeeded(), c.available);
        // Even a 500 or a redirect is an answer that arrived, so it must surface as a feedback
        // failure and not as a transport error.
        EXPECT_FALSE(outcome.transport);
        if (!c.available) {
            EXPECT_EQ(outcome.text(), notReady);
        }
        EXPECT_EQ(server.requests().last().path, "/health");
    }
    const test::LoggedRequest& health = server.requests().first();
    EXPECT_EQ(health.method, "GET");
    EXPECT_EQ(health.header("Accept"), "application/json");
    // The check runs without the token, so merely asking whether a service is there does not send
    // the credential.
    EXPECT_EQ(health.header("Authorization"), std::nullopt);
    EXPECT_EQ(health.header("Content-Type"), std::nullopt);
    EXPECT_TRUE(health.body.isEmpty());

    // The base's own "/" is replaced.
    server.route("/health", answer(200, R"({"service":"corvelle-feedback","version":1})"));
    EXPECT_TRUE(checkAvailability(endpoint("/")).succeeded());
    EXPECT_EQ(server.requests().last().path, "/health");
}

TEST_F(FeedbackAPITest, AnAddressThatIsNotOneAsksNobody) {
    const QString invalid = QStringLiteral("反馈服务地址无效。");
    // Covers a scheme other than https, a path, a query, user information and an empty text. The
    // non-empty ones name the running server's port, so the server is really there to be asked. A
    // lone "/" is not in the list because it is accepted as a base.
    const QString refused[] = {
        QStringLiteral("http://127.0.0.1:%1").arg(server.port()),       endpoint("/v1"), endpoint("/?x"),
        QStringLiteral("https://user@127.0.0.1:%1").arg(server.port()), QString(),
    };
    for (const QString& at : refused) {
        SCOPED_TRACE(at.toStdString());
        EXPECT_EQ(checkAvailability(at).text(), invalid);
        EXPECT_EQ(request(at, FeedbackAPI::submissionPath(), "POST", "{}").text(), invalid);
    }
    // Ids that cannot be one path segment of their own.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        // Dot segments are resolved away in URLs: "/v1/feedback/.." would become "/v1/" and
        // address something else. An empty id would leave the last segment blank.
        EXPECT_EQ(request(endpoint(), FeedbackAPI::ticketPath(id), "GET").text(), invalid)
            << id.toStdString();
        EXPECT_EQ(request(endpoint(), FeedbackAPI::messagesPath(id), "POST", "{}").text(), invalid);
    }
    // Here the base is good and only the leading "/" of the path is absent.
    EXPECT_EQ(request(endpoint(), QStringLiteral("v1/feedback"), "POST", "{}").text(), invalid);
    // The server is new for this test, so an empty log covers all the calls above: they were
    // refused before a request went out.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FeedbackAPITest, EveryRefusalOfTheServiceHasItsText) {
    const QString unavailable = QStringLiteral("反馈服务暂时不可用，内容已保存在本机，请稍后重试。");
    const QString unreadable = QStringLiteral("反馈服务的响应无法识别，内容已保留，可稍后重试确认。");
    const QString changed = QStringLiteral("反馈内容已更新，请刷新后重试。");
    const QString tooOften = QStringLiteral("提交过于频繁，请稍后重试。");
    const QByteArray duplicate = R"({"code":"duplicate_content"})";
    // An error body of exactly the largest size that is read for its code, and one byte more.
    QByteArray largestRead = R"({"code":"duplicate_content","detail":""})";
    // Pads inside the empty detail string. The unpadded text has 40 bytes, so a limit of 64 KiB
    // takes 65496 letters to reach exactly.
    largestRead.insert(largestRead.size() - 2,
                       QByteArray(FeedbackFailure::maximumErrorBodyBytes - largestRead.size(), 'x'));
    QByteArray overRead = largestRead;
    overRead.insert(overRead.size() - 2, "x");
    struct Case {
        const char* name;
        TestRoute route;
        std::optional<FeedbackFailure> failure;
    };
    // A code counts only together with its status: duplicate_content is recognised at 409 but not
    // at 429 or 400, and daily_limit at 429 but not at 409. When the code is absent, malformed or
    // in too long a body, the text falls back to the one for the status. An answer in the 200
    // range still needs a readable ticket, and an empty failure in this table means that one is
    // expected.
    const Case cases[] = {
        {"409 duplicate_content", answer(409, duplicate), FeedbackFailure::duplicateContent()},
        {"409 duplicate_content at 64 KiB", answer(409, largestRead), FeedbackFailure::duplicateContent()},
        {"409 duplicate_content past 64 KiB", answer(409, overRead), FeedbackFailure::message(changed)},
        {"429 daily_limit", answer(429, R"({"code":"daily_limit"})"),
         FeedbackFailure::message(QStringLiteral("今天的提交量已达到上限，内容已保存在本机，请明天再试。"))},
        {"429 submission_pending", answer(429, R"({"code":"submission_pending","retry":5})"),
         FeedbackFailure::message(QStringLiteral("相同内容正在处理，内容已保存在本机，请稍后重试原提交。"))},
        {"401", answer(401), FeedbackFailure::message(QStringLiteral("反馈凭证不可用，请检查系统钥匙串。"))},
        {"404", answer(404, R"({"code":"not_found"})"),
         FeedbackFailure::message(QStringLiteral("未找到这条反馈，服务可能已迁移。"))},
        {"409 another code", answer(409, R"({"code":"stale"})"), FeedbackFailure::message(changed)},
        {"409 no body", answer(409), FeedbackFailure::message(changed)},
        {"409 daily_limit", answer(409, R"({"code":"daily_limit"})"), FeedbackFailure::message(changed)},
        {"413", answer(413), FeedbackFailure::message(QStringLiteral("截图或正文过大，请缩小后重试。"))},
        {"429 no body", answer(429), FeedbackFailure::message(tooOften)},
        {"429 numeric code", answer(429, R"({"code":7})"), FeedbackFailure::message(tooOften)},
        {"429 array", answer(429, R"(["daily_limit"])"), FeedbackFailure::message(tooOften)},
        {"429 not JSON", answer(429, "daily_limit"), FeedbackFailure::message(tooOften)},
        {"429 duplicate_content", answer(429, duplicate), FeedbackFailure::message(tooOften)},
        {"500", answer(500), FeedbackFailure::message(unavailable)},
        {"503 with a body", answer(503, R"({"code":"maintenance"})"), FeedbackFailure::message(unavailable)},
        {"400", answer(400, duplicate), FeedbackFailure::message(unavailable)},
        {"a redirect", TestRoute::redirect(302, "/v1/feedback"), FeedbackFailure::message(unavailable)},
        {"304", answer(304), FeedbackFailure::message(unavailable)},
        {"200 empty", answer(200), FeedbackFailure::message(unreadable)},
        {"200 not a ticket", answer(200, R"({"ticket":{}})"), FeedbackFailure::message(unreadable)},
        {"200 unknown category", answer(200, replyTicket().replace(R"("suggestion")", R"("feature")")),
         FeedbackFailure::message(unreadable)},
        {"200", answer(200, replyTicket()), std::nullopt},
        {"201", answer(201, replyTicket()), std::nullopt},
        {"299", answer(299, replyTicket()), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = fetch(c.route);
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.transport);
        // Compares two optionals, so a failure that should not have happened and one that did not
        // come are both caught. The actual text is printed to show which it was.
        EXPECT_EQ(outcome.failure, c.failure) << outcome.text().toStdString();
        if (!c.failure) {
            ASSERT_TRUE(outcome.ticket);
            EXPECT_EQ(outcome.ticket->id, ticketId);
            // The title is derived from the status "new" that replyTicket writes.
            EXPECT_EQ(outcome.ticket->statusTitle(), QStringLiteral("待查看"));
        }
    }
    EXPECT_EQ(FeedbackFailure::duplicateContent().description(),
              QStringLiteral("相同内容近期已经提交，请在原反馈中补充，或修改内容后再提交。"));
}

// Two limits apply to an error answer. Past 64 KiB its code is ignored but its status still
// chooses the text; past the ticket limit the whole answer counts as unreadable, whatever the
// status.
TEST_F(FeedbackAPITest, ATicketReplyIsReadUpTo8MiB) {
    const QByteArray frame = replyTicket(ticketId, "");
    // Filling the limit minus the frame gives a reply of exactly the largest size. The filler is
    // ASCII, one byte in UTF-8 and one QChar once decoded, so the character count of the body
    // below can be compared with a byte count.
    const QByteArray largest =
        replyTicket(ticketId, QByteArray(FeedbackAPI::maximumTicketBytes - frame.size(), 'a'));
    // Guards the arithmetic: were the reply shorter or longer, the checks below would no longer
    // sit on the boundary.
    ASSERT_EQ(largest.size(), FeedbackAPI::maximumTicketBytes);
    const Outcome read = fetch(answer(200, largest));
    ASSERT_TRUE(read.ticket);
    EXPECT_EQ(read.ticket->body.size(), FeedbackAPI::maximumTicketBytes - frame.size());

    const QString unreadable = QStringLiteral("反馈服务的响应无法识别，内容已保留，可稍后重试确认。");
    const QByteArray over =
        replyTicket(ticketId, QByteArray(FeedbackAPI::maximumTicketBytes - frame.size() + 1, 'a'));
    EXPECT_EQ(fetch(answer(200, over)).text(), unreadable);
    // Chunked framing announces no total length, so here the limit has to be noticed while the
    // body is being read and cannot be taken from a header.
    TestRoute chunked = answer(200, over);
    chunked.framing = TestRoute::Framing::chunked;
    EXPECT_EQ(fetch(chunked).text(), unreadable);
    // An error past the cap is unreadable too: its status alone says nothing about a body never read.
    EXPECT_EQ(fetch(answer(409, over)).text(), unreadable);
}

TEST_F(FeedbackAPITest, TicketRequestsCarryTheTokenAndTheContentTypeAndTheBodiesOfTheService) {
    server.route("/v1/feedback", answer(201, replyTicket()));
    FeedbackTicket ticket{
        .id = ticketId,
        .category = FeedbackCategory::other,
        .body = QStringLiteral("第一条反馈"),
        .diagnostics = std::nullopt,
        .attachments = {},
        .status = QStringLiteral("new"),
        .createdAt = 1767225600,
        .updatedAt = 1767225600,
        .messages = {},
    };
    // The reader must not be called for a ticket without attachments. ADD_FAILURE records the
    // error and carries on, which suits a lambda that has to return a value.
    const auto noImages = [](const FeedbackAttachment&) -> QByteArray {
        ADD_FAILURE() << "no attachment to read";
        return {};
    };
    ASSERT_TRUE(request(endpoint(), FeedbackAPI::submissionPath(), "POST",
                        FeedbackRequestBody::submission(ticket, noImages))
                    .succeeded());
    const test::LoggedRequest& bare = server.requests().last();
    EXPECT_EQ(bare.method, "POST");
    EXPECT_EQ(bare.path, "/v1/feedback");
    EXPECT_EQ(bare.header("Authorization"), "Bearer tok3n");
    EXPECT_EQ(bare.header("Content-Type"), "application/json");
    // An exact match also proves what is left out: the status, the times, the messages and the
    // diagnostics that have no value. The members come in alphabetical order and the text is sent
    // as plain UTF-8 without escapes.
    EXPECT_EQ(bare.body, QByteArray(R"({"attachments":[],"body":"第一条反馈","category":"other",)"
                                    R"("id":"6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60"})"));

    ticket.diagnostics = FeedbackDiagnostics{
        QStringLiteral("1.0.0"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("x86_64")};
    ticket.attachments = {{QStringLiteral("a1"), QStringLiteral("截图-1.jpg"), 3},
                          {QStringLiteral("a2"), QStringLiteral("截图-2.jpg"), 2}};
    const auto images = [](const FeedbackAttachment& attachment) {
        // The lengths are given explicitly because the second image begins with a zero byte, at
        // which a plain C string would end.
        return attachment.id == u"a1" ? QByteArray("\xff\xd8\xff", 3) : QByteArray("\x00\x01", 2);
    };
    ASSERT_TRUE(request(endpoint("/"), FeedbackAPI::submissionPath(), "POST",
                        FeedbackRequestBody::submission(ticket, images))
                    .succeeded());
    // Parsed instead of compared as text, so these checks concern single members and do not depend
    // on their order.
    const Json::Document sent = Json::parseObject(server.requests().last().body);
    const Json::Value& diagnostics = *Json::find(sent.root(), "diagnostics");
    EXPECT_EQ(Json::toString(*Json::find(diagnostics, "app_version"), ""), QStringLiteral("1.0.0"));
    EXPECT_EQ(Json::toString(*Json::find(diagnostics, "os_version"), ""),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(Json::toString(*Json::find(diagnostics, "architecture"), ""), QStringLiteral("x86_64"));
    const auto attachments = Json::toArray(*Json::find(sent.root(), "attachments"), "");
    ASSERT_EQ(attachments.Size(), 2u);
    EXPECT_EQ(Json::toString(*Json::find(attachments[0], "name"), ""), QStringLiteral("截图-1.jpg"));
    EXPECT_EQ(Base64::decode(Json::toString(*Json::find(attachments[0], "data"), "")),
              QByteArray("\xff\xd8\xff", 3));
    EXPECT_EQ(Json::toString(*Json::find(attachments[1], "id"), ""), QStringLiteral("a2"));
    // The bytes 00 01 are 16 bits, which Base64 splits into 000000, 000000 and 0001 filled up to
    // 000100: A, A and E, then one "=" as padding.
    EXPECT_EQ(Json::toString(*Json::find(attachments[1], "data"), ""), QStringLiteral("AAE="));
    // The size belongs to the local record and is not sent; find returns null for a member that
    // does not exist.
    EXPECT_EQ(Json::find(attachments[1], "size"), nullptr);

    // A fetch has no body but still says what it would carry; with a base that ends in "/" the path is not
    // doubled.
    server.route(FeedbackAPI::ticketPath(ticketId).toLatin1(), answer(200, replyTicket()));
    ASSERT_TRUE(request(endpoint("/"), FeedbackAPI::ticketPath(ticketId), "GET").succeeded());
    const test::LoggedRequest& fetched = server.requests().last();
    EXPECT_EQ(fetched.method, "GET");
    EXPECT_EQ(fetched.path, "/v1/feedback/" + ticketId.toLatin1());
    EXPECT_EQ(fetched.header("Content-Type"), "application/json");
    EXPECT_EQ(fetched.header("Authorization"), "Bearer tok3n");
    EXPECT_TRUE(fetched.body.isEmpty());

    const FeedbackMessage message{QStringLiteral("m-7"), QStringLiteral("user"), QStringLiteral("补充一句"),
                                  1767229200};
    server.route(FeedbackAPI::messagesPath(ticketId).toLatin1(), answer(200, replyTicket()));
    ASSERT_TRUE(request(endpoint(), FeedbackAPI::messagesPath(ticketId), "POST",
                        FeedbackRequestBody::message(message))
                    .succeeded());
    EXPECT_EQ(server.requests().last().path, "/v1/feedback/" + ticketId.toLatin1() + "/messages");
    // Of the message's four values only the id and the text are sent; the "user" value and the
    // time stay behind.
    EXPECT_EQ(server.requests().last().body, QByteArray(R"({"body":"补充一句","id":"m-7"})"));
}

TEST_F(FeedbackAPITest, ATicketIdStaysOneEncodedPathSegment) {
    // Unencoded, this id would climb one level up, add a segment and start a query. Encoded, "/"
    // becomes %2F and "?" becomes %3F, while the dots can stay because "..%2Fx%3Fy" as a whole is
    // not a dot segment.
    const QString id = QStringLiteral("../x?y");
    server.route("/v1/feedback/..%2Fx%3Fy", answer(200, replyTicket(id)));
    server.route("/v1/feedback/..%2Fx%3Fy/messages", answer(200, replyTicket(id)));

    const Outcome fetched = request(endpoint("/"), FeedbackAPI::ticketPath(id), "GET");
    ASSERT_TRUE(fetched.ticket);
    EXPECT_EQ(fetched.ticket->id, id);
    const Outcome added = request(endpoint(), FeedbackAPI::messagesPath(id), "POST", "{}");
    EXPECT_TRUE(added.succeeded());

    ASSERT_EQ(server.requests().size(), 2);
    for (const test::LoggedRequest& logged : server.requests()) {
        EXPECT_TRUE(logged.query.isEmpty());
        const QList<QByteArray> segments = logged.path.split('/');
        // The path begins with "/", so splitting gives an empty first element and the id lands at
        // index 3. Decoding that single element must give back the whole id.
        ASSERT_GE(segments.size(), 4);
        EXPECT_EQ(segments[1], "v1");
        EXPECT_EQ(segments[2], "feedback");
        EXPECT_EQ(QUrl::fromPercentEncoding(segments[3]), id);
    }
    // value returns an empty array when the index is out of range, so a path that is too short
    // fails the comparison and does not crash the test.
    EXPECT_EQ(server.requests()[1].path.split('/').value(4), "messages");
}

TEST_F(FeedbackAPITest, AnErrorOfTheTransportIsPassedOnUnchanged) {
    TestRoute dropped;
    dropped.drop = true;
    server.route("/health", dropped);
    EXPECT_EQ(checkAvailability(endpoint()).transport, TransportError::Kind::connection);
    EXPECT_EQ(fetch(dropped).transport, TransportError::Kind::connection);

    // The answer begins but is never completed, which keeps the request in flight until the test
    // cancels it.
    TestRoute endless = answer(200, "{");
    endless.framing = TestRoute::Framing::chunked;
    endless.complete = false;
    server.route(FeedbackAPI::ticketPath(ticketId).toLatin1(), endless);
    // Earlier calls in this test may already be in the log, so the wait below looks for growth and
    // not for a fixed number.
    const qsizetype before = server.requests().size();
    Outcome outcome;
    // Started directly because run would wait for the end of the call, and the cancellation has to
    // happen in between. The outcome and the task stay in scope until the wait is over.
    QCoro::Task<> task = collect(
        [this]() -> QCoro::Task<std::optional<FeedbackTicket>> {
            co_return co_await api->request(endpoint(), FeedbackAPI::ticketPath(ticketId), "GET",
                                            QStringLiteral("tok3n"), std::nullopt);
        },
        outcome);
    // Cancelling only after the server has logged the request makes sure that a running exchange
    // is interrupted and not one that has yet to begin.
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() > before; }));
    api->session().cancelAll();
    ASSERT_TRUE(test::waitUntil([&outcome] { return outcome.done; }));
    EXPECT_EQ(outcome.transport, TransportError::Kind::cancelled);

    // A server whose certificate nobody here trusts.
    TestCertificateAuthority stranger(QStringLiteral("Unknown CA"));
    // Its certificate comes from an authority that is not in the file behind SSL_CERT_FILE, so the
    // handshake fails and the call ends with a TLS error instead of a failure text.
    LocalHttpsServer untrusted(stranger);
    EXPECT_EQ(checkAvailability(QStringLiteral("https://127.0.0.1:%1").arg(untrusted.port())).transport,
              TransportError::Kind::tls);
}

} // namespace
} // namespace corvelle
