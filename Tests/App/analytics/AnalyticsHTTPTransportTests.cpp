/*
 * Checks AnalyticsHTTPTransport against an HTTPS server on the local machine. The fixture writes a
 * certificate authority to a file, names it in the environment and only then builds the transport.
 * The tests set a route, run exchanges through probe() or upload(), and compare the Verdict and
 * the server's request log. settle() turns the transport's exceptions into that Verdict, and
 * setting it is what ends the wait. A new route replaces the old one at its path, whereas the
 * request log grows through a whole test, so its counts cover all exchanges made there.
 */
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "GoldenFile.h"
#include "LocalHttpsServer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "analytics/AnalyticsHTTPTransport.h"
#include "foundation/Json.h"
#include "settings/Configuration.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

namespace corvelle {

// GoogleTest finds this by argument-dependent lookup and so prints a receipt as "e@1" in a failed
// comparison.
void PrintTo(const AnalyticsReceipt& receipt, std::ostream* os) {
    *os << receipt.eventID.toStdString() << "@" << receipt.revision;
}

namespace {

using test::LocalHttpsServer;
using test::TestCertificateAuthority;
using test::TestRoute;

enum class Verdict { accepted, badServerResponse, undecodable, noAnswer };

void PrintTo(Verdict verdict, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must keep the order of Verdict.
    constexpr const char* names[] = {"accepted", "badServerResponse", "undecodable", "noAnswer"};
    *os << names[static_cast<int>(verdict)];
}

// What an exchange left behind: the verdict stays empty while it runs, and receipts are filled
// only by an upload that succeeded.
struct Outcome {
    std::optional<Verdict> verdict;
    std::vector<AnalyticsReceipt> receipts;
};

// Runs one exchange to its end and notes how it ended.
template <class Exchange> QCoro::Task<> settle(Exchange exchange, Outcome& outcome) {
    // The exchange is taken by value, so the coroutine frame keeps the callable and its captures
    // alive across the suspension; outcome is a reference and must outlive the task. Setting the
    // verdict is the last step, so receipts are in place once a waiter sees it. An exception of
    // another type leaves the verdict empty.
    try {
        co_await exchange();
        outcome.verdict = Verdict::accepted;
    } catch (const AnalyticsBadServerResponse&) {
        outcome.verdict = Verdict::badServerResponse;
    } catch (const DecodingError&) {
        outcome.verdict = Verdict::undecodable;
    } catch (const TransportError&) {
        outcome.verdict = Verdict::noAnswer;
    }
}

const QByteArray identification = R"({"service":"corvelle-analytics","version":1,"enabled":true})";

// A body of exactly the given size: the document followed by blanks.
QByteArray padded(const QByteArray& document, qsizetype size) {
    // The size must be at least the document's own length. JSON permits trailing blanks, so the
    // content stays valid and only the length changes: the 59-byte identification padded to 1024
    // gets 965 blanks.
    return document + QByteArray(size - document.size(), ' ');
}

TestRoute answer(int status, const QByteArray& body) {
    TestRoute route;
    route.status = status;
    route.body = body;
    return route;
}

// The connection closes without an answer.
TestRoute dropped() {
    TestRoute route;
    route.drop = true;
    return route;
}

// The values are fixed or follow from the arguments, because the upload's body is compared with a
// stored file byte for byte. Revision 3 gives updatedAt 1741478463 and sequence 4.
AnalyticsReport report(const char* eventID, const char* kind, std::int64_t revision) {
    Configuration config;
    config.slots[0] =
        LaunchItem{QStringLiteral("Mail"), QStringLiteral("/usr/share/applications/mail.desktop"),
                   LaunchItem::Kind::application};
    config.slots[5] = LaunchItem{QString::fromUtf8("文档 \"a\""), QStringLiteral("/home/u/Documents"),
                                 LaunchItem::Kind::folder};
    config.glassOpacity = 0.45;
    config.wheelStyle = WheelStyle::orbit;
    config.cancellationMode = CancellationMode::oppositeDirection;
    AnalyticsReport made;
    made.eventID = QString::fromUtf8(eventID);
    made.installationID = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    made.kind = QString::fromUtf8(kind);
    made.day = QStringLiteral("2025-03-09");
    made.observedAt = 1741478400;
    made.updatedAt = 1741478460 + revision;
    made.revision = revision;
    made.sequence = revision + 1;
    made.preferences = AnalyticsPreferences(config, QStringLiteral("enabled"));
    made.environment = AnalyticsEnvironment(QStringLiteral("1.4"), QStringLiteral("140"),
                                            QStringLiteral("26.0"), QStringLiteral("x86_64"), 2);
    return made;
}

// The first report is given a cohort, the second counts. A change here, even of the order, also
// changes the body that the header test compares with its golden file.
std::vector<AnalyticsReport> batch() {
    AnalyticsReport observed = report("0f8fad5b-d9cb-469f-a165-70867728950e", "first_observed", 1);
    observed.cohort = QStringLiteral("new_observation");
    AnalyticsReport summary = report("16fd2706-8baf-433b-82eb-8c7fada847da", "daily_summary", 3);
    summary.counts = {2, 0, 1, 0};
    return {observed, summary};
}

// A collector on 127.0.0.1 whose certificate the transport trusts through SSL_CERT_FILE.
class AnalyticsHTTPTransportTest : public ::testing::Test {
protected:
    // The certificate file and the variables must be in place before the transport is built, so
    // that it finds them whether it reads them at construction or at its first request. With
    // SSL_CERT_DIR unset, the file is the one source of authorities named in the environment.
    AnalyticsHTTPTransportTest() {
        test::writeFile(caFile(), authority.pem());
        environment.set("SSL_CERT_FILE", caFile());
        environment.unset("SSL_CERT_DIR");
        transport = std::make_unique<AnalyticsHTTPTransport>();
    }

    QString caFile() const { return folder.file(QStringLiteral("test-ca.pem")); }
    QUrl endpoint() const { return server.url(QStringLiteral("/v1/analytics")); }

    // Holds the task and the outcome until the verdict is set, as the coroutine writes to this
    // local through a reference.
    Outcome probe() {
        Outcome outcome;
        QCoro::Task<> task = settle([this] { return transport->checkAvailability(endpoint()); }, outcome);
        EXPECT_TRUE(test::waitUntil([&outcome] { return outcome.verdict.has_value(); }));
        return outcome;
    }

    Outcome upload(std::vector<AnalyticsReport> reports = batch()) {
        Outcome outcome;
        // The callable owns a copy of the reports, and settle() owns the callable, so both last
        // while send is suspended. When send throws, the assignment does not happen and the
        // receipts stay empty.
        QCoro::Task<> task = settle(
            [this, &outcome, reports]() -> QCoro::Task<> {
                outcome.receipts = co_await transport->send(reports, endpoint());
            },
            outcome);
        EXPECT_TRUE(test::waitUntil([&outcome] { return outcome.verdict.has_value(); }));
        return outcome;
    }

    bool requested(const QByteArray& path) const {
        return std::any_of(server.requests().begin(), server.requests().end(),
                           [&path](const test::LoggedRequest& request) { return request.path == path; });
    }

    // Members are built in this order and destroyed in reverse: the server needs the authority,
    // and the transport, made last, goes before the server it talks to.
    test::ScopedEnvironment environment;
    test::TempDir folder;
    TestCertificateAuthority authority{QStringLiteral("Corvelle Test CA")};
    LocalHttpsServer server{authority};
    std::unique_ptr<AnalyticsTransport> transport;
};

TEST_F(AnalyticsHTTPTransportTest, EachExchangeCarriesExactlyItsHeadersAndNoCookie) {
    TestRoute probed = answer(200, identification);
    probed.headers = {{"Set-Cookie", "session=secret; Path=/"}, {"Content-Type", "application/json"}};
    server.route("/v1/analytics", probed);
    ASSERT_EQ(probe().verdict, Verdict::accepted);

    TestRoute uploaded = answer(200, R"({"accepted":[]})");
    uploaded.headers = {{"Set-Cookie", "upload=secret; Path=/"}};
    server.route("/v1/analytics", uploaded);
    ASSERT_EQ(upload().verdict, Verdict::accepted);
    // This second probe follows two answers that set cookies, one to a GET and one to a POST; a
    // cookie store in the transport would show up in this third request.
    server.route("/v1/analytics", probed);
    ASSERT_EQ(probe().verdict, Verdict::accepted);

    // The log is in order of arrival: probe, upload, probe. The indexes below rely on it.
    ASSERT_EQ(server.requests().size(), 3);
    for (const test::LoggedRequest& request : server.requests()) {
        EXPECT_EQ(request.path, "/v1/analytics");
        EXPECT_EQ(request.query, "");
        EXPECT_EQ(request.header("User-Agent"), "Corvelle-Analytics/1");
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
        EXPECT_EQ(request.header("Authorization"), std::nullopt);
    }
    for (const test::LoggedRequest& probeRequest : {server.requests()[0], server.requests()[2]}) {
        EXPECT_EQ(probeRequest.method, "GET");
        EXPECT_EQ(probeRequest.header("Accept"), "application/json");
        EXPECT_EQ(probeRequest.header("Content-Type"), std::nullopt);
        EXPECT_EQ(probeRequest.body, "");
    }
    const test::LoggedRequest& uploadRequest = server.requests()[1];
    EXPECT_EQ(uploadRequest.method, "POST");
    EXPECT_EQ(uploadRequest.header("Content-Type"), "application/json");
    EXPECT_EQ(uploadRequest.header("Accept"), std::nullopt);
    // Compared as whole bytes, so key order, number format and escaping count as well as the
    // values.
    EXPECT_EQ(uploadRequest.body.toStdString(),
              test::goldenFile(QStringLiteral("App/analytics/golden/upload-batch.json")).toStdString());
}

TEST_F(AnalyticsHTTPTransportTest, TheProbePassesOnlyTheCollectorsExactIdentification) {
    // Chunked framing announces no length, so the transport can notice the excess only by counting
    // what arrives.
    TestRoute chunked = answer(200, padded(identification, 1025));
    chunked.framing = TestRoute::Framing::chunked;
    struct Case {
        const char* name;
        TestRoute route;
        Verdict verdict;
    };
    // The largest body taken is 1024 bytes; one more blank is refused though the JSON is still
    // valid. Content the probe cannot use, down to text that is not JSON, gives badServerResponse
    // and not undecodable, which is an outcome of uploads. A connection that closes without an
    // answer stands apart as noAnswer.
    const Case cases[] = {
        {"the identification", answer(200, identification), Verdict::accepted},
        {"with further members",
         answer(200,
                R"({"enabled":true,"version":1,"service":"corvelle-analytics","region":"eu","limits":{}})"),
         Verdict::accepted},
        {"1024 bytes", answer(200, padded(identification, 1024)), Verdict::accepted},
        {"1025 bytes", answer(200, padded(identification, 1025)), Verdict::badServerResponse},
        {"1025 bytes without a length", chunked, Verdict::badServerResponse},
        {"204", answer(204, ""), Verdict::badServerResponse},
        {"201", answer(201, identification), Verdict::badServerResponse},
        {"503", answer(503, identification), Verdict::badServerResponse},
        {"version 2", answer(200, R"({"service":"corvelle-analytics","version":2,"enabled":true})"),
         Verdict::badServerResponse},
        {"switched off", answer(200, R"({"service":"corvelle-analytics","version":1,"enabled":false})"),
         Verdict::badServerResponse},
        {"another service", answer(200, R"({"service":"other-analytics","version":1,"enabled":true})"),
         Verdict::badServerResponse},
        {"the service in capitals",
         answer(200, R"({"service":"Corvelle-Analytics","version":1,"enabled":true})"),
         Verdict::badServerResponse},
        {"no service", answer(200, R"({"version":1,"enabled":true})"), Verdict::badServerResponse},
        {"no version", answer(200, R"({"service":"corvelle-analytics","enabled":true})"),
         Verdict::badServerResponse},
        {"no flag", answer(200, R"({"service":"corvelle-analytics","version":1})"),
         Verdict::badServerResponse},
        {"the flag as text", answer(200, R"({"service":"corvelle-analytics","version":1,"enabled":"true"})"),
         Verdict::badServerResponse},
        {"the version as text",
         answer(200, R"({"service":"corvelle-analytics","version":"1","enabled":true})"),
         Verdict::badServerResponse},
        {"not JSON", answer(200, "corvelle-analytics 1"), Verdict::badServerResponse},
        {"an array", answer(200, "[" + identification + "]"), Verdict::badServerResponse},
        {"empty", answer(200, ""), Verdict::badServerResponse},
        {"no answer", dropped(), Verdict::noAnswer},
    };
    for (const Case& c : cases) {
        server.route("/v1/analytics", c.route);
        EXPECT_EQ(probe().verdict, c.verdict) << c.name;
    }
}

TEST_F(AnalyticsHTTPTransportTest, TheUploadGivesTheReceiptsAsTheCollectorSentThem) {
    const QByteArray receipts =
        R"({"accepted":[{"event_id":"16fd2706-8baf-433b-82eb-8c7fada847da","revision":3},)"
        R"({"event_id":"0f8fad5b-d9cb-469f-a165-70867728950e","revision":1,"stored":true},)"
        R"({"event_id":"16fd2706-8baf-433b-82eb-8c7fada847da","revision":3},)"
        R"({"event_id":"not-sent","revision":9}],"note":"thanks"})";
    // The transport passes on repeated and unknown receipts unfiltered; comparing them with the
    // reports sent is left to the service.
    const std::vector<AnalyticsReceipt> inOrder = {
        {QStringLiteral("16fd2706-8baf-433b-82eb-8c7fada847da"), 3},
        {QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), 1},
        {QStringLiteral("16fd2706-8baf-433b-82eb-8c7fada847da"), 3},
        {QStringLiteral("not-sent"), 9},
    };
    const QByteArray one = R"({"accepted":[{"event_id":"e","revision":1}]})";
    struct Case {
        const char* name;
        TestRoute route;
        Verdict verdict;
        std::vector<AnalyticsReceipt> receipts;
    };
    // The bound differs from the probe's: 16383 bytes pass and 16384 are refused. A wrong status
    // or size is badServerResponse, while a 200 whose body cannot be read as receipts is
    // undecodable.
    const Case cases[] = {
        {"receipts, duplicates and strangers kept in order", answer(200, receipts), Verdict::accepted,
         inOrder},
        {"none accepted", answer(200, R"({"accepted":[]})"), Verdict::accepted, {}},
        {"16383 bytes", answer(200, padded(one, 16383)), Verdict::accepted, {{QStringLiteral("e"), 1}}},
        {"16384 bytes", answer(200, padded(one, 16384)), Verdict::badServerResponse, {}},
        {"201", answer(201, one), Verdict::badServerResponse, {}},
        {"204", answer(204, ""), Verdict::badServerResponse, {}},
        {"500", answer(500, one), Verdict::badServerResponse, {}},
        {"no list", answer(200, "{}"), Verdict::undecodable, {}},
        {"a null list", answer(200, R"({"accepted":null})"), Verdict::undecodable, {}},
        {"receipts with the file form's keys",
         answer(200, R"({"accepted":[{"eventID":"e","revision":1}]})"),
         Verdict::undecodable,
         {}},
        {"a receipt without revision",
         answer(200, R"({"accepted":[{"event_id":"e"}]})"),
         Verdict::undecodable,
         {}},
        {"not JSON", answer(200, "accepted"), Verdict::undecodable, {}},
        {"no answer", dropped(), Verdict::noAnswer, {}},
    };
    for (const Case& c : cases) {
        server.route("/v1/analytics", c.route);
        const Outcome outcome = upload();
        EXPECT_EQ(outcome.verdict, c.verdict) << c.name;
        // An upload that failed must hand over nothing, so its expected list is empty.
        EXPECT_EQ(outcome.receipts, c.receipts) << c.name;
    }
}

TEST_F(AnalyticsHTTPTransportTest, ARedirectIsARefusalAndItsTargetIsNeverAsked) {
    // The target would pass as a collector, so a probe that followed the redirect would be caught
    // by an accepted verdict as well as by the log.
    server.route("/elsewhere", answer(200, identification));
    for (const int status : {301, 302, 307, 308}) {
        server.route("/v1/analytics",
                     TestRoute::redirect(status, server.url(QStringLiteral("/elsewhere")).toEncoded()));
        EXPECT_EQ(probe().verdict, Verdict::badServerResponse) << status;
        EXPECT_EQ(upload().verdict, Verdict::badServerResponse) << status;
    }
    server.route("/v1/analytics", TestRoute::redirect(301, "/elsewhere"));
    EXPECT_EQ(probe().verdict, Verdict::badServerResponse);
    EXPECT_FALSE(requested("/elsewhere"));
    // Four statuses with a probe and an upload each make 8 requests, and the relative redirect
    // adds one: 9 in all, with none for the target.
    EXPECT_EQ(server.requests().size(), 9);
}

TEST_F(AnalyticsHTTPTransportTest, CancelAbandonsTheExchangesInFlight) {
    TestRoute slow = answer(200, identification);
    // Never answered in time: only the cancellation or the time-out can end the probe.
    slow.delay = std::chrono::minutes(10);
    server.route("/v1/analytics", slow);
    // The kind is kept because settle() folds each TransportError into noAnswer, which would not
    // tell a cancellation from a time-out.
    std::optional<TransportError::Kind> ended;
    // The lambda captures nothing and gets its data as parameters: a coroutine copies its
    // parameters into its frame, but not the captures of its closure. The two references must
    // outlive the task.
    const auto run = [](AnalyticsTransport& client, QUrl url,
                        std::optional<TransportError::Kind>& kind) -> QCoro::Task<> {
        try {
            co_await client.checkAvailability(url);
        } catch (const TransportError& error) {
            kind = error.kind;
        }
    };
    QCoro::Task<> task = run(*transport, endpoint(), ended);
    // Cancelling earlier could come before the request has left; the server's log shows that the
    // exchange is in flight.
    ASSERT_TRUE(test::waitUntil([this] { return server.requests().size() == 1; }));
    transport->cancel();
    ASSERT_TRUE(test::waitUntil([&ended] { return ended.has_value(); }));
    EXPECT_EQ(ended, TransportError::Kind::cancelled) << "not the time-out";

    server.route("/v1/analytics", answer(200, identification));
    EXPECT_EQ(probe().verdict, Verdict::accepted) << "a later exchange is not affected";
}

} // namespace
} // namespace corvelle
