/*
 * Runs the silent update query against a local HTTPS server and checks both ends of the exchange:
 * whether the awaited task completed or threw, and what the server logged. The first tests call
 * the query directly, mostly through check(), which turns a refused answer into false. The last
 * one goes through UpdateService, with no silent query among its collaborators, so the service has
 * to use its own. The server's log grows throughout a test, so assertions read its last entry or
 * compare its size with an earlier count.
 */
#include "update/SilentUpdateQuery.h"

#include "AwaitTask.h"
#include "BundleInfo.h"
#include "QtPrinters.h"
#include "update/ScriptedUpdateDriver.h"
#include "update/UpdateFeedWorld.h"
#include "update/UpdateInstallationIdentity.h"
#include "update/UpdateService.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::TestRoute;

// The code is passed on as it stands and the body is empty by default, so a status can be tried
// with and without content.
TestRoute status(int code, const QByteArray& body = {}) {
    TestRoute route;
    route.status = code;
    route.body = body;
    return route;
}

class SilentUpdateQueryTest : public testing::Test, public test::UpdateFeedWorld {
protected:
    // Whether the query passed.
    bool check(const QString& pathAndQuery = QStringLiteral("/appcast.xml")) {
        // Only UpdateBadServerResponse becomes false. Another kind of exception leaves the helper
        // and fails the test, so a connection that broke cannot pass for an answer that was
        // refused.
        try {
            test::awaitTask(query.check(server.url(pathAndQuery)));
            return true;
        } catch (const UpdateBadServerResponse&) {
            return false;
        }
    }

    // Made after the UpdateFeedWorld base, so SSL_CERT_FILE already names the test authority when
    // the query comes into being.
    SilentUpdateQuery query{QStringLiteral("Corvelle/1.4.2")};
};

TEST_F(SilentUpdateQueryTest, OnlyA200PassesAndTheRequestCarriesExactlyItsHeaders) {
    // 3,145,728 bytes in chunks: without a length in the headers, the client learns the size only
    // as the body arrives.
    TestRoute large = status(200, QByteArray(3 * 1024 * 1024, 'x'));
    large.framing = TestRoute::Framing::chunked;
    struct Case {
        const char* name;
        TestRoute route;
        bool passes;
    };
    const Case cases[] = {
        {"200 with a feed", status(200, "<rss/>"), true},
        {"200 with a large chunked body", large, true},
        {"200 without a body", status(200), true},
        {"204", status(204), false},
        {"304", status(304), false},
        {"404", status(404, "missing"), false},
        {"500", status(500, "broken"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoute route = c.route;
        // Each answer sets a cookie. From the second case on, a client that kept it would send it
        // back, which the Cookie check below would show.
        route.headers.append(test::TestHeader("Set-Cookie", "feed=secret; Path=/"));
        server.route("/appcast.xml", route);
        EXPECT_EQ(check(QStringLiteral("/appcast.xml?installation_id=abc")), c.passes);
        // The log is read again in each pass, because the reference points into a container that
        // the next request extends.
        const test::LoggedRequest& request = server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.query, "installation_id=abc");
        EXPECT_EQ(request.header("User-Agent"), "Corvelle/1.4.2");
        EXPECT_EQ(request.header("Accept"), "application/rss+xml, application/xml, text/xml");
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
    }
}

TEST_F(SilentUpdateQueryTest, ARedirectIsFollowedOnlyToHttps) {
    server.route("/moved", TestRoute::redirect(302, server.url(QStringLiteral("/appcast.xml")).toEncoded()));
    server.route("/appcast.xml", status(200));
    EXPECT_TRUE(check(QStringLiteral("/moved?installation_id=abc")));
    // Asserted rather than expected, since the next line reads the second entry.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/appcast.xml");

    // Same host, port and path as the feed, so the scheme is the only thing that can make this
    // target unacceptable.
    QUrl plain = server.url(QStringLiteral("/appcast.xml"));
    plain.setScheme(QStringLiteral("http"));
    server.route("/downgraded", TestRoute::redirect(301, plain.toEncoded()));
    EXPECT_FALSE(check(QStringLiteral("/downgraded?installation_id=abc")));
    // The two requests from the first half plus the one for /downgraded make three.
    EXPECT_EQ(server.requests().size(), 3) << "the plain address is never asked";

    // /hop1 … /hop6, each leading to the next, the last to the feed.
    for (int hop = 1; hop <= 6; ++hop) {
        const QString next =
            hop == 6 ? QStringLiteral("/appcast.xml") : QStringLiteral("/hop%1").arg(hop + 1);
        server.route("/hop" + QByteArray::number(hop),
                     TestRoute::redirect(307, server.url(next).toEncoded()));
    }
    // From /hop2 the redirects are those of hops 2, 3, 4, 5 and 6, five in all, and the fifth
    // leads to the feed. From /hop1 there are six: /hop6 is still asked, but its redirect is not
    // followed, so it is the last path in the log.
    EXPECT_TRUE(check(QStringLiteral("/hop2"))) << "five hops are followed";
    EXPECT_FALSE(check(QStringLiteral("/hop1"))) << "a sixth is not";
    EXPECT_EQ(server.requests().back().path, "/hop6");
}

TEST_F(SilentUpdateQueryTest, NoAnswerIsThrownAsTheClientsError) {
    TestRoute dropped;
    dropped.drop = true;
    server.route("/appcast.xml", dropped);
    // Calls the query itself instead of check(), because the type of the exception is what matters
    // here: no answer at all must stay distinct from a bad one.
    EXPECT_THROW(test::awaitTask(query.check(server.url(QStringLiteral("/appcast.xml")))), TransportError);
}

TEST_F(SilentUpdateQueryTest, TheUserAgentNamesTheBundlesVersion) {
    EXPECT_EQ(SilentUpdateQuery::userAgent(BundleInfo(
                  QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}})),
              QStringLiteral("Corvelle/1.4.2"));
    // The version is the number 2, not a string, and counts as no version at all.
    EXPECT_EQ(SilentUpdateQuery::userAgent(
                  BundleInfo(QVariantMap{{QStringLiteral("CFBundleShortVersionString"), 2}})),
              QStringLiteral("Corvelle/development"));
    EXPECT_EQ(SilentUpdateQuery::userAgent(BundleInfo()), QStringLiteral("Corvelle/development"));
}

// The service's own query at start, with automatic checks off, against the feed.
TEST_F(SilentUpdateQueryTest, TheServicesQueryCarriesExactlyTheInstallationIdentifierOrNone) {
    server.route("/appcast.xml", status(200));
    struct Case {
        const char* name;
        bool identityFails;
    };
    for (const Case& c : {Case{"with the identity", false}, Case{"without", true}}) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so the second cannot find the identifier that the
        // first one stored.
        const QString identityFile =
            folder.file(QString::fromLatin1(c.name) + QStringLiteral("/update-installation.json"));
        if (c.identityFails) {
            // A folder in the file's place cannot be read.
            ASSERT_TRUE(QDir().mkpath(identityFile));
        }
        UpdateService::Collaborators collaborators;
        collaborators.installationIdentity = std::make_unique<UpdateInstallationIdentity>(identityFile);
        collaborators.makeDriver = [](UpdaterDelegate&, StandardUserDriverDelegate&) {
            // The scripted driver has automatic checks off by default, which is the state in which
            // start() sends the silent query.
            return std::make_unique<test::ScriptedUpdateDriver>();
        };
        QVariantMap info = test::configuredBundle(feedURL());
        // Replaces the 1.0 of configuredBundle(), so the Corvelle/2.0 expected below can only come
        // from the bundle given to this service.
        info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0"));
        UpdateService service(info, std::move(collaborators));
        const qsizetype before = server.requests().size();
        service.start();
        // The driver's own date stays empty, so a date appears only once the silent query has
        // ended. By then its request is in the log.
        ASSERT_TRUE(test::waitUntil([&service] { return service.lastUpdateCheckDate().has_value(); }));
        ASSERT_EQ(server.requests().size(), before + 1);
        const test::LoggedRequest& request = server.requests().back();
        EXPECT_EQ(request.path, "/appcast.xml");
        EXPECT_EQ(request.header("User-Agent"), "Corvelle/2.0");
        if (c.identityFails) {
            EXPECT_EQ(request.query, "");
        } else {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^installation_id=[0-9a-f-]{36}$"))
                            .match(QString::fromLatin1(request.query))
                            .hasMatch())
                << request.query.toStdString();
            // "installation_id=" is 16 characters long, so mid(16) leaves the 36 of the
            // identifier. A second object reading the same file must give the same value, which
            // shows that the identifier was stored and not made up for one request.
            EXPECT_EQ(request.query.mid(16),
                      UpdateInstallationIdentity(identityFile).identifier().toLatin1());
        }
    }
}

} // namespace
} // namespace corvelle
