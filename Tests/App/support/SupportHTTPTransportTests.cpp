/*
 * Sends requests through the transport to a test server and checks both what comes back and what
 * reached the server. get() runs one coroutine to its end on the event loop and turns the result
 * or the exception into a plain Outcome that the tests compare. A route has to be set before the
 * request that uses it. The server's request log is what shows that a refused address was not
 * asked for.
 */
#include "support/SupportHTTPTransport.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "support/SupportWorld.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::TestRoute;

// How one get ended.
struct Outcome {
    std::optional<QByteArray> body;
    std::optional<SupportTransportError::Kind> refused;
    bool tooLarge = false;
    bool otherError = false;
};

// Each exception type handled here fills its own field, and done is set after the try block so
// that success and handled failures both reach it. An exception of another type would leave done
// false and show up as a failed wait.
Outcome get(SupportTransport& transport, const QString& url, qint64 maximumBytes) {
    Outcome outcome;
    bool done = false;
    // The lambda needs a name that lives as long as the task: a coroutine lambda keeps its
    // captures in the closure object, not in the coroutine frame.
    const auto run = [&]() -> QCoro::Task<> {
        try {
            outcome.body = co_await transport.get(url, maximumBytes);
        } catch (const SupportTransportError& error) {
            outcome.refused = error.kind;
        } catch (const BodyTooLargeError&) {
            outcome.tooLarge = true;
        } catch (const HttpError&) {
            outcome.otherError = true;
        }
        done = true;
    };
    QCoro::Task<> task = run();
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    return outcome;
}

class SupportHTTPTransportTest : public testing::Test {
protected:
    // Declared before the transport, which is built from this world's endpoint.
    test::SupportWorld world;
    SupportHTTPTransport transport{world.endpoint()};
};

TEST_F(SupportHTTPTransportTest, AsksOnlyForTheCatalogAndApprovedImagesAndSendsNothingElse) {
    world.server.route("/support/v1/catalog.json", test::answering("catalog"));
    world.server.route("/support/assets/a.png", test::answering("image"));
    world.server.route("/elsewhere/a.png", test::answering("other"));
    EXPECT_EQ(get(transport, world.endpoint().catalogURL(), 100).body, QByteArray("catalog"));
    EXPECT_EQ(get(transport, world.imageURL(QStringLiteral("a.png")), 100).body, QByteArray("image"));
    // The first address has a working route, so sending it would give a body instead of badURL.
    // The second is the approved catalog address with a query added, which is enough to refuse it.
    for (const QString& refused : {
             world.server.url(QStringLiteral("/elsewhere/a.png")).toString(),
             world.server.url(QStringLiteral("/support/v1/catalog.json?fresh")).toString(),
             SupportEndpoint::product().catalogURL(),
             QStringLiteral("https://corvelle.app/support/assets/a.png"),
         }) {
        EXPECT_EQ(get(transport, refused, 100).refused, SupportTransportError::Kind::badURL)
            << refused.toStdString();
    }
    // Six calls were made, but just the two approved ones are in the log.
    EXPECT_EQ(world.pathsSince(), (QList<QByteArray>{"/support/v1/catalog.json", "/support/assets/a.png"}));
    for (const test::LoggedRequest& request : world.server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("User-Agent"), QByteArray("Corvelle-Support/1"));
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
    }
}

TEST_F(SupportHTTPTransportTest, OnlyA200IsAnAnswerAndNoRedirectIsFollowed) {
    TestRoute missing;
    missing.status = 404;
    missing.body = "not here";
    world.server.route("/support/v1/catalog.json", missing);
    EXPECT_EQ(get(transport, world.endpoint().catalogURL(), 100).refused,
              SupportTransportError::Kind::badServerResponse);

    world.server.route("/support/assets/a.png", test::answering("image"));
    for (int status : {301, 302, 307, 308}) {
        // The redirect points at an image that does answer, so following it would give a body and
        // a second path in the log.
        world.server.route("/support/v1/catalog.json",
                           TestRoute::redirect(status, world.imageURL(QStringLiteral("a.png")).toUtf8()));
        // The log grows over the four rounds, so each round looks only at what came after this
        // point.
        const qsizetype before = world.server.requests().size();
        EXPECT_EQ(get(transport, world.endpoint().catalogURL(), 100).refused,
                  SupportTransportError::Kind::badServerResponse)
            << status;
        EXPECT_EQ(world.pathsSince(before), QList<QByteArray>{"/support/v1/catalog.json"}) << status;
    }
}

TEST_F(SupportHTTPTransportTest, ABodyOverTheCeilingIsRefusedAndADeclaredOneBeforeItIsRead) {
    // The ceiling is inclusive: 1,000 bytes pass with a maximum of 1,000, and 1,001 do not.
    world.server.route("/support/assets/exact.png", test::answering(QByteArray(1'000, 'x')));
    world.server.route("/support/assets/over.png", test::answering(QByteArray(1'001, 'x')));
    // Declares more than it ever sends: only a refusal on the header ends it before the time-out.
    TestRoute declared = test::answering("short");
    declared.declaredLength = 1'001;
    world.server.route("/support/assets/declared.png", declared);

    EXPECT_EQ(get(transport, world.imageURL(QStringLiteral("exact.png")), 1'000).body,
              QByteArray(1'000, 'x'));
    for (const char* name : {"over.png", "declared.png"}) {
        const Outcome outcome = get(transport, world.imageURL(QString::fromLatin1(name)), 1'000);
        EXPECT_TRUE(outcome.tooLarge) << name;
        EXPECT_FALSE(outcome.otherError) << name;
    }
}

} // namespace
} // namespace corvelle
