/*
 * Runs an HttpClient against a local HTTPS server and checks what it sends, what it hands back and
 * how it fails. The fixture points the certificate variables at a test authority before it builds
 * the client, and puts the environment back when it is torn down. Each test scripts routes on the
 * server, then drives the coroutine to its end by waiting on the event loop. The result lands in a
 * plain record, so exceptions become values that can be compared. Many tests also read the
 * server's request log, which shows what really went over the wire and not just what the client
 * reported.
 */
#include "EventLoopWait.h"
#include "LocalHttpsServer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "network/HttpClient.h"

#include <QCoroTask>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>

#include <gtest/gtest.h>

namespace corvelle {

// Found by gtest next to the type.
void PrintTo(TransportError::Kind kind, std::ostream* os) {
    // Indexed by the enum's numeric value, so the order here must match the order in which
    // TransportError::Kind declares its values. A new kind needs a name here too, or the lookup
    // reads past the end of the array.
    constexpr const char* names[] = {"connection", "tls", "timedOut", "cancelled"};
    *os << names[static_cast<int>(kind)];
}

namespace {

using namespace std::chrono_literals;
using test::LocalHttpsServer;
using test::TestCertificateAuthority;
using test::TestRoute;

// What one request came to. Once done is true, exactly one of answer, transport and tooLarge has
// been set.
struct Outcome {
    std::optional<HttpAnswer> answer;
    std::optional<TransportError::Kind> transport;
    bool tooLarge = false;
    bool done = false;
};

// Turns the ways a send can end into fields of the outcome. Client and outcome are held by
// reference across the suspension, so both must outlive the coroutine. The request is taken by
// value and moved on, so the caller's copy may go away.
QCoro::Task<> collect(HttpClient& client, HttpRequest request, Outcome& outcome) {
    try {
        outcome.answer = co_await client.send(std::move(request));
    } catch (const TransportError& error) {
        outcome.transport = error.kind;
    } catch (const BodyTooLargeError&) {
        outcome.tooLarge = true;
    }
    // Set last, after the result is stored, because waiters treat it as the signal that the other
    // fields can be read. An exception of another type skips this line, and the wait then fails
    // instead of passing silently.
    outcome.done = true;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    // The name is kept as a pointer and used again in the destructor, so it must outlive this
    // object; string literals do. Whether the variable was set is recorded apart from its value,
    // because qgetenv returns an empty array both for an unset variable and for one set to
    // nothing.
    explicit ScopedEnvironment(const char* name)
        : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {}
    ~ScopedEnvironment() {
        if (wasSet_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    void set(const QString& value) const { qputenv(name_, value.toUtf8()); }
    void unset() const { qunsetenv(name_); }

private:
    const char* name_;
    QByteArray old_;
    bool wasSet_;
};

// A server signed by the test authority, and clients that trust that authority through SSL_CERT_FILE.
class HttpClientTest : public ::testing::Test {
protected:
    // The order matters: the authority's certificate is written and both variables are settled
    // before the client is built. Clearing SSL_CERT_DIR keeps a value from the developer's machine
    // from adding trusted authorities to the test.
    HttpClientTest() {
        test::writeFile(caFile(), authority.pem());
        certFile.set(caFile());
        certDir.unset();
        client = std::make_unique<HttpClient>();
    }

    QString caFile() const { return folder.file(QStringLiteral("test-ca.pem")); }

    // The last argument is the time-out. Ten seconds leaves room for a slow handshake, while an
    // answer that never ends still fails in bounded time.
    HttpRequest get(const QString& pathAndQuery) const {
        return HttpRequest("GET", server.url(pathAndQuery), 10s);
    }

    // Runs one request to its end and returns what came of it. The outcome is declared before the
    // task that refers to it, so it is destroyed after the task. The wait is checked with EXPECT,
    // since gtest's ASSERT macros need a function returning void.
    Outcome run(HttpClient& over, HttpRequest request) {
        Outcome outcome;
        QCoro::Task<> task = collect(over, std::move(request), outcome);
        EXPECT_TRUE(test::waitUntil([&outcome] { return outcome.done; }));
        return outcome;
    }
    Outcome run(HttpRequest request) { return run(*client, std::move(request)); }

    // The paths the server was asked for since the given number of requests.
    QList<QByteArray> pathsSince(qsizetype start) const {
        // The server's log grows for the whole test, so callers note its size first and get back
        // just the later entries, in order of arrival.
        QList<QByteArray> paths;
        for (const test::LoggedRequest& request : server.requests().mid(start)) {
            paths.append(request.path);
        }
        return paths;
    }

    // Members are destroyed in reverse order: the client goes first, then the server, then the
    // folder with the certificate, and the environment is restored last. The client is held by
    // pointer so that it can be built in the constructor body, after the variables are set.
    ScopedEnvironment certFile{"SSL_CERT_FILE"};
    ScopedEnvironment certDir{"SSL_CERT_DIR"};
    test::TempDir folder;
    TestCertificateAuthority authority{QStringLiteral("Corvelle Test CA")};
    LocalHttpsServer server{authority};
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, SendsTheRequestAsGivenAndAsksForTheIdentityEncoding) {
    TestRoute made;
    made.status = 201;
    made.headers = {{"X-Reply", "yes"}};
    made.body = "made";
    server.route("/submit", made);
    HttpRequest request("POST", server.url(QStringLiteral("/submit?x=1&y=two")), 10s);
    request.headers = {{"Content-Type", "application/json"}, {"User-Agent", "Corvelle-Test/1"}};
    request.body = R"({"a":1})";

    // The request is copied into run, so its URL can still be compared with the answer's below.
    const Outcome outcome = run(request);

    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->status, 201);
    EXPECT_EQ(outcome.answer->body, "made");
    // The server sent X-Reply; asking in lower case checks that header lookup ignores case.
    EXPECT_EQ(outcome.answer->header("x-reply"), "yes");
    EXPECT_EQ(outcome.answer->url, request.url);
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(server.requests().size(), 1);
    const test::LoggedRequest& logged = server.requests().first();
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.path, "/submit");
    EXPECT_EQ(logged.query, "x=1&y=two");
    EXPECT_EQ(logged.header("Content-Type"), "application/json");
    EXPECT_EQ(logged.header("User-Agent"), "Corvelle-Test/1");
    // The test did not set this header, so it has to come from the client.
    EXPECT_EQ(logged.header("Accept-Encoding"), "identity");
    EXPECT_EQ(logged.header("Authorization"), std::nullopt);
    EXPECT_EQ(logged.body, R"({"a":1})");
}

TEST_F(HttpClientTest, EveryHttpStatusIsAnAnswer) {
    struct Case {
        int status;
        QList<test::TestHeader> headers;
    };
    const Case cases[] = {
        {200, {}},
        {204, {}},
        {404, {}},
        // Nothing answers the challenge: the 401 itself comes back.
        {401, {{"WWW-Authenticate", R"(Basic realm="corvelle")"}}},
        {409, {}},
        {500, {}},
        {503, {{"Retry-After", "120"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestRoute route;
        route.status = c.status;
        route.headers = c.headers;
        // A 204 answer has no body under HTTP, so that row scripts and expects an empty one. The
        // other rows carry their own number, such as "status 404", which ties each answer to its
        // route.
        route.body = c.status == 204 ? QByteArray() : QByteArray("status ") + QByteArray::number(c.status);
        const QByteArray path = "/status/" + QByteArray::number(c.status);
        server.route(path, route);
        const Outcome outcome = run(get(QString::fromLatin1(path)));
        ASSERT_TRUE(outcome.answer);
        EXPECT_EQ(outcome.answer->status, c.status);
        EXPECT_EQ(outcome.answer->body, route.body);
    }
    // No route was scripted for this path. The server's own 404 is still an answer, and other
    // tests rely on that when they request unscripted paths.
    const Outcome unscripted = run(get(QStringLiteral("/nowhere")));
    ASSERT_TRUE(unscripted.answer);
    EXPECT_EQ(unscripted.answer->status, 404);
}

TEST_F(HttpClientTest, ARedirectIsTheAnswerUnlessAllowedAndThenLeadsOnlyToHttps) {
    TestRoute arrived;
    arrived.body = "arrived";
    server.route("/target", arrived);
    const QByteArray origin = "https://127.0.0.1:" + QByteArray::number(server.port());
    const QByteArray insecure = "http://127.0.0.1:" + QByteArray::number(server.port());
    struct Case {
        const char* name;
        int status;
        QByteArray location;
        // The number of hops the request may follow; 0 makes the redirect itself the answer.
        int redirects;
        int answerStatus;
        // The paths the server should log, in order. The last one is also the path expected in the
        // answer's URL, so a redirect that is not followed must still report /from.
        QList<QByteArray> paths;
    };
    const Case cases[] = {
        {"302 not allowed", 302, "/target", 0, 302, {"/from"}},
        {"301 not allowed", 301, origin + "/target", 0, 301, {"/from"}},
        {"302 allowed, relative", 302, "/target", 2, 200, {"/from", "/target"}},
        {"307 allowed, same https host", 307, origin + "/target", 1, 200, {"/from", "/target"}},
        {"302 allowed, to http", 302, insecure + "/target", 2, 302, {"/from"}},
        {"302 allowed, to another scheme", 302, "ftp://127.0.0.1/target", 2, 302, {"/from"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row scripts the same path again, so the newest route has to replace the one from
        // the row before.
        server.route("/from", TestRoute::redirect(c.status, c.location));
        const qsizetype start = server.requests().size();
        HttpRequest request = get(QStringLiteral("/from"));
        request.redirects = c.redirects;
        const Outcome outcome = run(request);
        ASSERT_TRUE(outcome.answer);
        EXPECT_EQ(outcome.answer->status, c.answerStatus);
        EXPECT_EQ(outcome.answer->url.path(), QString::fromLatin1(c.paths.last()));
        EXPECT_EQ(pathsSince(start), c.paths);
    }
}

TEST_F(HttpClientTest, AllowedRedirectsAreBoundedInHops) {
    server.route("/loop", TestRoute::redirect(302, "/loop"));
    HttpRequest request = get(QStringLiteral("/loop"));
    request.redirects = 3;
    const Outcome outcome = run(request);
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->status, 302);
    // The first request plus three followed hops makes four. The fourth 302 finds no hops left and
    // is returned as the answer.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(HttpClientTest, ACookieFromOneAnswerIsAbsentFromTheNextRequest) {
    TestRoute setting;
    // Path=/ makes the first cookie apply to /next as well, so a client that stored cookies would
    // send it there.
    setting.headers = {{"Set-Cookie", "session=secret; Path=/"}, {"Set-Cookie", "other=1"}};
    server.route("/set", setting);
    ASSERT_TRUE(run(get(QStringLiteral("/set"))).answer);
    ASSERT_TRUE(run(get(QStringLiteral("/next"))).answer);
    ASSERT_EQ(server.requests().size(), 2);
    for (const test::LoggedRequest& request : server.requests()) {
        EXPECT_EQ(request.header("Cookie"), std::nullopt) << request.path.toStdString();
    }
}

TEST_F(HttpClientTest, ByteCapsCountTheBodyInEveryFraming) {
    struct Case {
        TestRoute::Framing framing;
        qsizetype size;
        bool discard;
        bool passes;
    };
    // The cap is 1024 bytes and is inclusive: 1024 passes and 1025 fails. A chunked body announces
    // no total length, so there the client has to count what arrives. Discarded bytes count as
    // well, and an empty chunked body is an ordinary answer.
    const Case cases[] = {
        {TestRoute::Framing::fixedLength, 1024, false, true},
        {TestRoute::Framing::fixedLength, 1025, false, false},
        {TestRoute::Framing::chunked, 1024, false, true},
        {TestRoute::Framing::chunked, 1025, false, false},
        {TestRoute::Framing::chunked, 0, false, true},
        {TestRoute::Framing::chunked, 1024, true, true},
        {TestRoute::Framing::chunked, 1025, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.framing == TestRoute::Framing::chunked ? "chunked " : "fixed ")
                                        << c.size << (c.discard ? " discarded" : ""));
        TestRoute route;
        route.framing = c.framing;
        route.body = QByteArray(c.size, 'x');
        server.route("/body", route);
        HttpRequest request = get(QStringLiteral("/body"));
        request.maximumBytes = 1024;
        request.discardBody = c.discard;
        const Outcome outcome = run(request);
        EXPECT_EQ(outcome.tooLarge, !c.passes);
        // An ASSERT, because the body is read through the optional just below.
        ASSERT_EQ(outcome.answer.has_value(), c.passes);
        if (c.passes) {
            EXPECT_EQ(outcome.answer->body, c.discard ? QByteArray() : route.body);
        }
    }
}

TEST_F(HttpClientTest, ABodyOverTheCapFailsBeforeItEnds) {
    // Neither answer ever ends: only a client that refuses it early is done before the time-out.
    TestRoute declared;
    // One byte over the cap of 1024, so the declared length alone is reason enough to refuse.
    declared.declaredLength = 1025;
    server.route("/declared", declared);
    TestRoute endless;
    endless.framing = TestRoute::Framing::chunked;
    endless.body = QByteArray(64 * 1024, 'x');
    endless.complete = false;
    server.route("/endless", endless);
    for (const char* path : {"/declared", "/endless"}) {
        SCOPED_TRACE(path);
        HttpRequest request = get(QString::fromLatin1(path));
        request.maximumBytes = 1024;
        const Outcome outcome = run(request);
        EXPECT_TRUE(outcome.tooLarge);
        // Had the client waited for the end of the body, the ten-second time-out would have shown
        // up here as a transport error.
        EXPECT_EQ(outcome.transport, std::nullopt);
    }
}

TEST_F(HttpClientTest, ADiscardedBodyIsReadWholeAndNotKept) {
    TestRoute large;
    large.framing = TestRoute::Framing::chunked;
    // One mebibyte, with maximumBytes left at its default, so that default must let a body of this
    // size through.
    large.body = QByteArray(1024 * 1024, 'x');
    server.route("/feed", large);
    HttpRequest request = get(QStringLiteral("/feed"));
    request.discardBody = true;
    const Outcome outcome = run(request);
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->status, 200);
    EXPECT_TRUE(outcome.answer->body.isEmpty());
    // The connection is fit for the next request only once the whole body has been read.
    EXPECT_TRUE(run(get(QStringLiteral("/feed"))).answer);
}

TEST_F(HttpClientTest, WithoutAnAnswerTheRequestFailsAsATransportError) {
    TestRoute unanswered;
    // Far longer than the 300 ms the client allows, so the time-out is sure to come first.
    unanswered.delay = 60s;
    server.route("/unanswered", unanswered);
    TestRoute stalled;
    stalled.framing = TestRoute::Framing::chunked;
    stalled.body = "partial";
    // The server sends "partial" and then leaves the body open. The time-out must therefore cover
    // the body too, and the bytes already received must not pass for an answer.
    stalled.complete = false;
    server.route("/stalled", stalled);
    TestRoute dropped;
    dropped.drop = true;
    server.route("/dropped", dropped);
    // Listening on port 0 lets the system pick a free port. Closing the socket again leaves a port
    // number with no listener, so connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    // Only the cases that wait for their time-out get a short one, so that a slow handshake on a loaded
    // machine cannot pass for a time-out.
    struct Case {
        const char* name;
        QUrl url;
        std::chrono::milliseconds timeout;
        TransportError::Kind kind;
    };
    const Case cases[] = {
        {"unanswered", server.url(QStringLiteral("/unanswered")), 300ms, TransportError::Kind::timedOut},
        {"stalled in the body", server.url(QStringLiteral("/stalled")), 300ms,
         TransportError::Kind::timedOut},
        {"dropped", server.url(QStringLiteral("/dropped")), 10s, TransportError::Kind::connection},
        {"refused", QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(closedPort)), 10s,
         TransportError::Kind::connection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(HttpRequest("GET", c.url, c.timeout));
        EXPECT_EQ(outcome.answer.has_value(), false);
        EXPECT_EQ(outcome.transport, c.kind);
    }
}

TEST_F(HttpClientTest, CancellingEndsTheRequestsInFlight) {
    TestRoute unanswered;
    unanswered.delay = 60s;
    server.route("/slow", unanswered);
    Outcome first;
    Outcome second;
    QCoro::Task<> one = collect(*client, get(QStringLiteral("/slow")), first);
    // The query does not change which route answers; it just tells the two requests apart.
    QCoro::Task<> two = collect(*client, get(QStringLiteral("/slow?again")), second);
    // Both requests must have reached the server before the cancel, or the test would not show
    // that requests already in flight are ended.
    ASSERT_TRUE(test::waitUntil([this] { return server.requests().size() == 2; }));
    client->cancelAll();
    ASSERT_TRUE(test::waitUntil([&] { return first.done && second.done; }));
    EXPECT_EQ(first.transport, TransportError::Kind::cancelled);
    EXPECT_EQ(second.transport, TransportError::Kind::cancelled);
    // The client goes on serving.
    EXPECT_TRUE(run(get(QStringLiteral("/after"))).answer);
}

TEST_F(HttpClientTest, OnlyTheTrustedAuthorityIsAccepted) {
    TestCertificateAuthority other(QStringLiteral("Other CA"));
    const QString otherFile = folder.file(QStringLiteral("other-ca.pem"));
    test::writeFile(otherFile, other.pem());
    const QString caFolder = folder.file(QStringLiteral("certs"));
    ASSERT_TRUE(QDir().mkpath(caFolder));
    // The file has a plain name, not the subject-hash name that OpenSSL's own directory lookup
    // expects, so the accepted folder rows must work without hashed names.
    test::writeFile(caFolder + QStringLiteral("/test-ca.pem"), authority.pem());
    // Has a certificate from the other authority and keeps a request log of its own.
    LocalHttpsServer stranger(other);

    struct Case {
        const char* name;
        QString file;
        QString dir;
        bool toStranger;
        bool accepted;
    };
    // An empty file or dir means that the variable is unset for that row. The folder list is
    // joined with a colon, the Unix separator, and the first folder in it holds certificate files
    // of its own directly.
    const Case cases[] = {
        {"SSL_CERT_FILE names the test authority", caFile(), {}, false, true},
        {"a server the trusted authority did not sign", caFile(), {}, true, false},
        {"the system store", {}, {}, false, false},
        {"SSL_CERT_DIR holds the test authority", {}, caFolder, false, true},
        {"SSL_CERT_DIR among other folders", {}, folder.path() + u':' + caFolder, false, true},
        {"SSL_CERT_FILE names another authority", otherFile, {}, false, false},
        {"SSL_CERT_FILE names no file", folder.file(QStringLiteral("missing.pem")), {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.file.isEmpty() ? certFile.unset() : certFile.set(c.file);
        c.dir.isEmpty() ? certDir.unset() : certDir.set(c.dir);
        LocalHttpsServer& target = c.toStranger ? stranger : server;
        const qsizetype start = target.requests().size();
        // Built after the variables are set for this row, as in the fixture, so no trust settings
        // carry over from an earlier row.
        HttpClient fresh;
        const Outcome outcome = run(fresh, HttpRequest("GET", target.url(QStringLiteral("/hello")), 10s));
        EXPECT_EQ(outcome.answer.has_value(), c.accepted);
        if (!c.accepted) {
            // The failure must be reported as a TLS one; a plain connection error would not show
            // that the certificate was the reason.
            EXPECT_EQ(outcome.transport, TransportError::Kind::tls);
            EXPECT_EQ(target.requests().size(), start) << "nothing is sent over a refused connection";
        }
    }
}

} // namespace
} // namespace corvelle
