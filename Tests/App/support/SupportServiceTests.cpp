/*
 * Runs the support service in a test world that controls its clock, server, signing key, files and
 * expiry waits, and checks what is shown, which notice is given, what is requested and what stays
 * on disk. A typical test publishes a catalog, makes a service and loads: the service verifies the
 * catalog and its images, records the revision, then shows and caches them. The world outlives
 * each service, so making another one stands for the next start of the program. Changes to the
 * clock, files or routes therefore have to come before the call that should notice them.
 */
#include "support/SupportService.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "foundation/AtomicFile.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "support/SupportWorld.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::SupportWorld;
using test::TestRoute;

// The notices are compared word for word. In order they stand for: no usable key; a request that
// failed or was refused for its status or size; a catalog or image that failed its checks, or a
// revision that could not be recorded; and a catalog that expired while on show.
const QString preparing = QStringLiteral("赞助方式正在准备中，感谢你的心意。");
const QString unreachable = QStringLiteral("暂时无法获取赞助方式，请稍后重试。");
const QString unverifiable = QStringLiteral("赞助方式暂时无法验证，请稍后重试。");
const QString expired = QStringLiteral("赞助方式需要更新，请重新获取。");

// One PNG and one JPEG, the two formats the service accepts. The map sorts by id, so "alipay"
// comes before "wechat" in the catalog, in the requests and in the image keys.
const std::map<QString, QByteArray> bothImages() {
    return {{QStringLiteral("wechat"), test::pngImage(256, 256)},
            {QStringLiteral("alipay"), test::jpegImage(300, 200)}};
}

// A reminder record that counting began long enough ago for the invitation to be due.
void writeDueReminder(SupportWorld& world, const QByteArray& extra = {}) {
    // Nothing has made the folder yet when a test calls this before its first service.
    AtomicFile::createDirectories(world.supportFolder());
    // The record counts seconds from the start of 2001 in UTC, which is 978,307,200 seconds after
    // the Unix epoch, so that much is taken off.
    const double startedAt = static_cast<double>(world.now.addDays(-200).toSecsSinceEpoch() - 978'307'200);
    // The extra text is spliced between two members, so it has to consist of whole members, each
    // followed by a comma.
    test::writeFile(world.reminderPath(), R"({"schemaVersion":1,"existingInstallation":false,)" + extra +
                                              R"("startedAt":)" + QByteArray::number(startedAt, 'f', 0) +
                                              "}");
}

// All three are checked because they can differ: once the expiry has passed, ready() is already
// false while catalog() still holds a value.
void expectNothingOnShow(const SupportService& service) {
    EXPECT_FALSE(service.ready());
    EXPECT_EQ(service.catalog(), std::nullopt);
    EXPECT_TRUE(service.images().isEmpty());
}

class SupportServiceTest : public testing::Test {
protected:
    // A load of a catalog with both methods, revision 3.
    std::unique_ptr<SupportService> loaded() {
        world.publish(world.catalog(3, bothImages()));
        std::unique_ptr<SupportService> service = world.make();
        SupportWorld::load(*service);
        EXPECT_TRUE(service->ready());
        return service;
    }

    SupportWorld world;
};

TEST_F(SupportServiceTest, AFirstStartCreatesTheRecordAndTheNextStartReadsItBack) {
    ASSERT_FALSE(QFileInfo::exists(world.supportFolder()));
    const SupportReminderState first = world.make()->reminder();
    EXPECT_EQ(first, (SupportReminderState{.startedAt = world.now, .existingInstallation = true}));
    // Reading the file shows that making the service was enough to write the record; no load or
    // mark call has run.
    EXPECT_EQ(SupportReminderState::decode(test::readAll(world.reminderPath())), first);

    world.now = world.now.addDays(3);
    // The clock has moved three days on, so a record written anew would carry another start time.
    // Equal bytes below show that the second start only read it.
    const QByteArray stored = test::readAll(world.reminderPath());
    EXPECT_EQ(world.make()->reminder(), first);
    EXPECT_EQ(test::readAll(world.reminderPath()), stored);
    EXPECT_TRUE(world.server.requests().isEmpty()) << "nothing is fetched at start";
}

TEST_F(SupportServiceTest, ALoadShowsTheCatalogAndCachesItWithEachImageAsDownloaded) {
    const std::map<QString, QByteArray> images = bothImages();
    const test::TestSupportCatalog catalog = world.catalog(3, images);
    world.publish(catalog);
    std::unique_ptr<SupportService> service = world.make();
    // The trailing underscore is needed because Qt defines "signals" as a macro.
    std::vector<std::string> signals_;
    QObject::connect(service.get(), &SupportService::loadingChanged,
                     [&] { signals_.push_back(service->loading() ? "loading" : "loaded"); });
    QObject::connect(service.get(), &SupportService::catalogChanged, [&] { signals_.push_back("catalog"); });
    SupportWorld::load(*service);

    // The catalog is announced while the load still counts as running, so whoever hears that
    // loading has ended can already read the new catalog.
    EXPECT_EQ(signals_, (std::vector<std::string>{"loading", "catalog", "loaded"}));
    ASSERT_TRUE(service->ready());
    EXPECT_EQ(service->catalog(), SupportCatalog::decode(catalog.payload()));
    EXPECT_EQ(service->notice(), std::nullopt);
    EXPECT_EQ(service->images().keys(), (QList<QString>{QStringLiteral("alipay"), QStringLiteral("wechat")}));
    EXPECT_EQ(service->images().value(QStringLiteral("alipay")).size(), QSize(300, 200));
    EXPECT_EQ(service->reminder().highestCatalogRevision, 3) << "recorded before it was shown";
    EXPECT_EQ(SupportReminderState::decode(test::readAll(world.reminderPath())).highestCatalogRevision, 3);

    // In catalog order, one at a time, each naming the program.
    EXPECT_EQ(world.pathsSince(), (QList<QByteArray>{"/support/v1/catalog.json", "/support/assets/alipay.png",
                                                     "/support/assets/wechat.png"}));
    for (const test::LoggedRequest& request : world.server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("User-Agent"), QByteArray("Corvelle-Support/1"));
    }

    // The cache is read as plain JSON first, to pin its format without relying on the service's
    // own decoder. Each image is the Base64 of the bytes as downloaded; encoding the picture
    // afresh would change those bytes, and a later start checks them against the signed catalog.
    const QByteArray cacheFile = test::readAll(world.cachePath());
    const Json::Document cache = Json::parseObject(cacheFile);
    const Json::Value& stored = *Json::find(cache.root(), "images");
    ASSERT_TRUE(stored.IsObject());
    EXPECT_EQ(stored.MemberCount(), 2u);
    for (const auto& [id, bytes] : images) {
        const Json::Value* image = Json::find(stored, id.toStdString());
        ASSERT_TRUE(image && image->IsString()) << id.toStdString();
        EXPECT_EQ(QByteArray(image->GetString()), Base64::encode(bytes).toLatin1());
    }
    EXPECT_EQ(SupportCache::decode(cacheFile).envelope.payload, catalog.payload());
}

TEST_F(SupportServiceTest, AVerifiedCacheIsOnShowAsSoonAsTheServiceExists) {
    const std::unique_ptr<SupportService> first = loaded();
    const qsizetype requests = world.server.requests().size();
    // From here on the catalog route fails, so whatever the next service shows can only have come
    // from the cache file.
    world.server.route("/support/v1/catalog.json", test::dropping());

    const std::unique_ptr<SupportService> next = world.make();
    EXPECT_TRUE(next->ready()) << "without a turn of the event loop";
    EXPECT_EQ(next->catalog(), first->catalog());
    EXPECT_EQ(next->images().keys(), first->images().keys());
    EXPECT_EQ(world.server.requests().size(), requests);
    // One wait belongs to the first service's load and one to the second service's reading of the
    // cache; both services are still alive.
    ASSERT_EQ(world.sleeps.waits.size(), 2u) << "each install waits for the expiry";
}

TEST_F(SupportServiceTest, ACacheThatNoLongerVerifiesShowsNothingAndIsLeftInPlace) {
    // The service itself is dropped at once. The test needs only the cache and the reminder record
    // it leaves behind.
    loaded();
    const QByteArray cache = test::readAll(world.cachePath());
    const QByteArray reminder = test::readAll(world.reminderPath());
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case spoils one thing. 31 days is one more than the catalog's life of 30. The 6,000,000
    // added spaces leave the cache valid JSON, so its size alone is what refuses it.
    const Case cases[] = {
        {"expired", [&] { world.now = world.now.addDays(31); }},
        {"rolled back below the revision on record",
         [&] {
             SupportReminderState raised = SupportReminderState::decode(reminder);
             // The cached catalog has revision 3, so with 4 on record it counts as a step back.
             raised.acceptedCatalog(4);
             test::writeFile(world.reminderPath(), raised.encoded());
         }},
        {"an image that is not the one signed",
         [&] {
             SupportCache changed = SupportCache::decode(cache);
             // A 200 by 200 PNG meets the format and size rules; it is refused only because it is
             // not the image the catalog was signed with.
             changed.images[QStringLiteral("wechat")] = test::pngImage(200, 200);
             test::writeFile(world.cachePath(), changed.encoded());
         }},
        {"over 6,000,000 bytes",
         [&] { test::writeFile(world.cachePath(), cache + QByteArray(6'000'000, ' ')); }},
        {"not JSON", [&] { test::writeFile(world.cachePath(), "{"); }},
    };
    const QDateTime now = world.now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Read after the case has been arranged, so the comparison below shows that the service
        // neither deletes nor repairs a cache it refuses.
        const QByteArray arranged = test::readAll(world.cachePath());
        expectNothingOnShow(*world.make());
        EXPECT_EQ(test::readAll(world.cachePath()), arranged);
        // Cache, record and clock all go back, so that no case inherits the damage of the one
        // before.
        test::writeFile(world.cachePath(), cache);
        test::writeFile(world.reminderPath(), reminder);
        world.now = now;
    }
    EXPECT_TRUE(world.make()->ready()) << "the cache as written";
}

TEST_F(SupportServiceTest, WithoutAUsableKeyNothingIsSentAndTheInvitationIsNeverDue) {
    writeDueReminder(world);
    world.publish(world.catalog(1, bothImages()));
    // With the key in place the invitation is due, so a false in the cases below can come only
    // from the key.
    EXPECT_TRUE(world.make()->reminderDue()) << "with the key";
    struct Case {
        const char* name;
        std::optional<QByteArray> keyFile;
    };
    // The last two are well-formed Base64, one byte short of 32 and one byte over, so only the
    // length can refuse them.
    const Case cases[] = {
        {"no key file", std::nullopt},
        {"not base64", QByteArray("not a key")},
        {"31 bytes", Base64::encode(QByteArray(31, 'k')).toLatin1()},
        {"33 bytes", Base64::encode(QByteArray(33, 'k')).toLatin1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(world.keyPath());
        if (c.keyFile) {
            test::writeFile(world.keyPath(), *c.keyFile);
        }
        std::unique_ptr<SupportService> service = world.make();
        EXPECT_FALSE(service->hasUsableKey());
        EXPECT_FALSE(service->reminderDue());
        // Preparing the invitation stays silent without a key, whereas the load below, under the
        // same conditions, gives a notice.
        QCoro::Task<> preparation = service->prepareReminder();
        EXPECT_TRUE(test::waitUntil([&] { return preparation.isReady(); }));
        EXPECT_EQ(service->notice(), std::nullopt) << "the invitation asks for nothing";
        SupportWorld::load(*service);
        EXPECT_EQ(service->notice(), preparing);
        EXPECT_FALSE(service->loading());
        expectNothingOnShow(*service);
    }
    EXPECT_TRUE(world.server.requests().isEmpty());
}

TEST_F(SupportServiceTest, TheCatalogBodyIsBoundedAndALargerDeclaredLengthIsRefusedUnread) {
    const SignedSupportCatalog envelope = world.catalog(1, bothImages()).signedWith(world.key);
    // Other members of the envelope are ignored, so white space pads it to any size.
    const auto padded = [&](qsizetype size) {
        QByteArray body = envelope.encoded();
        // The size asked for must not be smaller than the encoded envelope, since the difference
        // is the number of spaces added.
        body.append(size - body.size(), ' ');
        return body;
    };
    const auto declaring = [&](qint64 length) {
        TestRoute route = test::answering(envelope.encoded());
        route.declaredLength = length;
        return route;
    };
    struct Case {
        const char* name;
        TestRoute route;
        bool shown;
    };
    // 65,536 bytes is the largest body accepted; a single space more turns the same valid envelope
    // into a failed load.
    const Case cases[] = {
        {"65,536 bytes", test::answering(padded(65'536)), true},
        {"65,537 bytes", test::answering(padded(65'537)), false},
        // The answer never ends: only a refusal on its header ends the load before the time-out.
        {"a declared length of 70,000", declaring(70'000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a good cache, which would make the later services ready before
        // they load anything.
        QFile::remove(world.cachePath());
        world.server.route("/support/v1/catalog.json", c.route);
        std::unique_ptr<SupportService> service = world.make();
        SupportWorld::load(*service);
        EXPECT_EQ(service->ready(), c.shown);
        EXPECT_EQ(service->notice(), c.shown ? std::nullopt : std::optional(unreachable));
    }
}

TEST_F(SupportServiceTest, ARedirectIsALoadingErrorAndIsNotFollowed) {
    world.catalog(1, bothImages());
    world.server.route("/support/v1/catalog.json",
                       TestRoute::redirect(302, world.imageURL(QStringLiteral("wechat.png")).toUtf8()));
    std::unique_ptr<SupportService> service = world.make();
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unreachable);
    EXPECT_EQ(world.pathsSince(), QList<QByteArray>{"/support/v1/catalog.json"});
}

TEST_F(SupportServiceTest, AnUnapprovedImageAddressFailsBeforeItIsAskedFor) {
    test::TestSupportCatalog catalog = world.catalog(1, bothImages());
    // Only the second method gets a bad address; the first keeps its approved one.
    catalog.methods[1].imageURL = world.server.url(QStringLiteral("/elsewhere/wechat.png")).toString();
    world.publish(catalog);
    std::unique_ptr<SupportService> service = world.make();
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unverifiable);
    expectNothingOnShow(*service);
    // The first image had a good address and still was not fetched, so the addresses of all
    // methods are checked before any image is requested.
    EXPECT_EQ(world.pathsSince(), QList<QByteArray>{"/support/v1/catalog.json"});
}

TEST_F(SupportServiceTest, ANetworkFailureLeavesACatalogOnShowAndOtherwiseSaysSo) {
    world.server.route("/support/v1/catalog.json", test::dropping());
    std::unique_ptr<SupportService> service = world.make();
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unreachable);
    expectNothingOnShow(*service);

    world.publish(world.catalog(2, bothImages()));
    SupportWorld::load(*service);
    ASSERT_TRUE(service->ready());
    EXPECT_EQ(service->notice(), std::nullopt) << "a load clears the notice";
    const std::optional<SupportCatalog> shown = service->catalog();

    // The catalog still arrives, but one of its images does not. With a catalog already on show
    // this changes nothing and gives no notice, unlike the same kind of failure at the top of this
    // test.
    world.server.route("/support/assets/wechat.png", test::dropping());
    SupportWorld::load(*service);
    EXPECT_TRUE(service->ready());
    EXPECT_EQ(service->catalog(), shown);
    EXPECT_EQ(service->notice(), std::nullopt);
}

TEST_F(SupportServiceTest, ACatalogOrImageThatFailsItsChecksTakesTheCatalogOffShow) {
    struct Case {
        const char* name;
        std::int64_t revision;
        QByteArray wechat;
        bool shown;
    };
    // Revision 5 is on show when each case loads its own catalog. An equal or higher revision is
    // accepted and a lower one is not. 128 pixels is the smallest side allowed, as the two cases
    // with 127 show, and a long side of 4,000 is still fine.
    const Case cases[] = {
        {"the same revision again", 5, test::pngImage(128, 128), true},
        {"a newer revision as JPEG", 6, test::jpegImage(128, 4'000), true},
        {"a lower revision", 4, test::pngImage(256, 256), false},
        {"an image 127 pixels wide", 5, test::pngImage(127, 256), false},
        {"an image 127 pixels high", 5, test::pngImage(256, 127), false},
        {"a GIF image", 5, test::gifImage(256, 256), false},
        {"bytes that are no image", 5, QByteArray(4'000, 'x'), false},
    };
    ASSERT_EQ(QImage::fromData(test::gifImage(256, 256)).size(), QSize(256, 256)) << "a GIF that decodes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a world of its own: the accepted revision 6 stays on record and would
        // make every later catalog with revision 5 a step back.
        test::SupportWorld fresh;
        fresh.publish(fresh.catalog(5, bothImages()));
        std::unique_ptr<SupportService> service = fresh.make();
        SupportWorld::load(*service);
        ASSERT_TRUE(service->ready());

        fresh.publish(fresh.catalog(c.revision, {{QStringLiteral("wechat"), c.wechat}}));
        SupportWorld::load(*service);
        EXPECT_EQ(service->ready(), c.shown);
        if (c.shown) {
            EXPECT_EQ(service->catalog()->revision, c.revision);
            // The catalog before had two images, so a single key shows that a new catalog replaces
            // the images and does not add to them.
            EXPECT_EQ(service->images().keys(), QList<QString>{QStringLiteral("wechat")});
            EXPECT_EQ(service->notice(), std::nullopt);
        } else {
            // A failed check takes away even the good catalog shown before, where a network
            // failure would have left it.
            expectNothingOnShow(*service);
            EXPECT_EQ(service->notice(), unverifiable);
        }
    }
}

TEST_F(SupportServiceTest, AnOversizedReminderFileIsLeftAloneAndRefusesEveryCatalog) {
    writeDueReminder(world);
    QByteArray oversized = test::readAll(world.reminderPath());
    // Pads the record with spaces to 4,097 bytes, one over the limit. It stays valid JSON, so
    // nothing but its size keeps it from being read.
    oversized.append(4'097 - oversized.size(), ' ');
    test::writeFile(world.reminderPath(), oversized);
    world.publish(world.catalog(1, bothImages()));

    std::unique_ptr<SupportService> service = world.make();
    EXPECT_FALSE(service->reminderDue());
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unverifiable) << "its revision cannot be recorded";
    expectNothingOnShow(*service);
    // Both calls change the record, which would normally write the file. Here the change stays in
    // memory, and the bytes on disk are compared below.
    service->markReminderShown();
    service->markSupported();
    EXPECT_TRUE(service->reminder().reminderShownAt) << "kept in memory";
    EXPECT_EQ(test::readAll(world.reminderPath()), oversized);
    EXPECT_FALSE(QFileInfo::exists(world.cachePath()));

    // One space less gives exactly 4,096 bytes, and the same record is read and due again.
    oversized.chop(1);
    test::writeFile(world.reminderPath(), oversized);
    EXPECT_TRUE(world.make()->reminderDue()) << "4,096 bytes are read";
}

TEST_F(SupportServiceTest, AReminderOfAnotherVersionIsReadButNeverWritten) {
    AtomicFile::createDirectories(world.supportFolder());
    const QByteArray foreign = R"({"schemaVersion":2,"startedAt":0,"existingInstallation":true,)"
                               R"("highestCatalogRevision":4})";
    test::writeFile(world.reminderPath(), foreign);
    world.publish(world.catalog(4, bothImages()));
    std::unique_ptr<SupportService> service = world.make();
    EXPECT_EQ(service->reminder().schemaVersion, 2);
    // A start time of 0 is the beginning of 2001, so the wait is long over; it is the version that
    // keeps the invitation from being due.
    EXPECT_FALSE(service->reminderDue());
    SupportWorld::load(*service);
    EXPECT_TRUE(service->ready()) << "no higher than the revision on record";

    // Revision 4 was accepted because the record already held 4 and needed no change. Revision 5
    // would have to be written to a record that must not be touched, so the catalog is refused and
    // the one on show goes too.
    world.publish(world.catalog(5, bothImages()));
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unverifiable);
    expectNothingOnShow(*service);
    service->markSupported();
    EXPECT_EQ(test::readAll(world.reminderPath()), foreign);
}

TEST_F(SupportServiceTest, AFolderThatCannotBeWrittenStopsWritingTheRecord) {
    // A plain file in the folder's place makes creating the folder fail whatever rights the test
    // runs with; taking away permissions would not stop a privileged user.
    test::writeFile(world.supportFolder(), "a file where the folder belongs");
    world.publish(world.catalog(1, bothImages()));
    std::unique_ptr<SupportService> service = world.make();
    SupportWorld::load(*service);
    EXPECT_EQ(service->notice(), unverifiable);
    // The revision is raised in memory before the write is tried. A failed write does not lower it
    // again, but it does keep the catalog from being shown.
    EXPECT_EQ(service->reminder().highestCatalogRevision, 1) << "raised in memory only";
    expectNothingOnShow(*service);
}

TEST_F(SupportServiceTest, TheCatalogIsWithdrawnAtItsExpiryAndANewerInstallReplacesTheWait) {
    world.publish(world.catalog(1, bothImages()));
    std::unique_ptr<SupportService> service = world.make();
    SupportWorld::load(*service);
    ASSERT_EQ(world.sleeps.waits.size(), 1u);
    // The wait is the time from now to the catalog's expiry: here the full 30 days, and for the
    // newer catalog below the 10 days counted from the moved clock.
    EXPECT_EQ(world.sleeps.waits[0].seconds, 30.0 * 86'400);

    world.now = world.now.addDays(1);
    test::TestSupportCatalog newer = world.catalog(2, bothImages());
    newer.expiresAt = world.now.addDays(10);
    world.publish(newer);
    SupportWorld::load(*service);
    ASSERT_EQ(world.sleeps.waits.size(), 2u);
    EXPECT_EQ(world.sleeps.waits[1].seconds, 10.0 * 86'400);
    EXPECT_FALSE(world.sleeps.waits[0].handle) << "cancelled";
    // Calls the cancelled wait's callback by hand, as if it had fired just before the
    // cancellation. The service has to notice that this wait is no longer the current one, or it
    // would withdraw the newer catalog.
    world.sleeps.waits[0].woken();
    EXPECT_TRUE(service->ready()) << "an old wait that fires anyway does nothing";
    EXPECT_EQ(service->catalog()->revision, 2);

    std::vector<std::string> signals_;
    QObject::connect(service.get(), &SupportService::catalogChanged, [&] { signals_.push_back("catalog"); });
    QObject::connect(service.get(), &SupportService::noticeChanged, [&] { signals_.push_back("notice"); });
    // The clock is moved to the expiry first, so that the wait ends at a moment when the catalog
    // really is out of date.
    world.now = newer.expiresAt;
    world.sleeps.wake(1);
    expectNothingOnShow(*service);
    EXPECT_EQ(service->notice(), expired);
    // The catalog goes first and the notice follows, so a listener that hears of the notice no
    // longer finds the expired catalog.
    EXPECT_EQ(signals_, (std::vector<std::string>{"catalog", "notice"}));
}

TEST_F(SupportServiceTest, ACatalogThatHasExpiredIsNoLongerReadyEvenBeforeItsWaitEnds) {
    const std::unique_ptr<SupportService> service = loaded();
    // Exactly the catalog's life of 30 days: the moment of expiry itself already counts as
    // expired. ready() goes by the clock at each call and does not depend on the wait, which has
    // not been woken here.
    world.now = world.now.addDays(30);
    EXPECT_FALSE(service->ready());
    EXPECT_TRUE(service->catalog()) << "until the wait withdraws it";
}

TEST_F(SupportServiceTest, LoadsRunOneAtATime) {
    const test::TestSupportCatalog catalog = world.catalog(1, bothImages());
    TestRoute slow = test::answering(catalog.signedWith(world.key).encoded());
    // The delay keeps the first load under way while the second is asked for.
    slow.delay = std::chrono::milliseconds(200);
    world.server.route("/support/v1/catalog.json", slow);
    std::unique_ptr<SupportService> service = world.make();
    QCoro::Task<> first = service->load();
    // The first load has run up to its first suspension by the time the call returns, so loading()
    // is true before the event loop turns.
    EXPECT_TRUE(service->loading());
    QCoro::Task<> second = service->load();
    // The second call does not join the first. It is finished already, so whoever awaits it cannot
    // count on a catalog being there afterwards.
    EXPECT_TRUE(second.isReady()) << "returns at once";
    EXPECT_TRUE(test::waitUntil([&] { return first.isReady(); }));
    EXPECT_FALSE(service->loading());
    EXPECT_TRUE(service->ready());
    EXPECT_EQ(world.pathsSince().count("/support/v1/catalog.json"), 1);
}

TEST_F(SupportServiceTest, TheInvitationLoadsACatalogAtMostOnceADay) {
    const auto prepare = [](SupportService& service) {
        QCoro::Task<> task = service.prepareReminder();
        EXPECT_TRUE(test::waitUntil([&] { return task.isReady(); }));
    };
    const auto catalogRequests = [&] { return world.pathsSince().count("/support/v1/catalog.json"); };
    // With a 404 no catalog becomes ready, so only the limit of one load a day can hold back the
    // next request.
    TestRoute missing;
    missing.status = 404;
    world.server.route("/support/v1/catalog.json", missing);

    // This service creates a fresh record that starts counting now, so its invitation is not due
    // and asks for nothing.
    std::unique_ptr<SupportService> counting = world.make();
    EXPECT_FALSE(counting->reminderDue());
    prepare(*counting);
    EXPECT_EQ(catalogRequests(), 0) << "not due";

    writeDueReminder(world);
    // A new service is needed because the record just written is picked up when a service is made.
    std::unique_ptr<SupportService> service = world.make();
    ASSERT_TRUE(service->reminderDue());
    prepare(*service);
    // The attempt that just failed still uses up the day, so this second call sends nothing.
    prepare(*service);
    EXPECT_EQ(catalogRequests(), 1);
    // One second short of a day, 86,399 of 86,400, still blocks; the one second added below makes
    // the day full and lets the next request through.
    world.now = world.now.addSecs(86'399);
    prepare(*service);
    EXPECT_EQ(catalogRequests(), 1);
    world.now = world.now.addSecs(1);
    world.publish(world.catalog(1, bothImages()));
    prepare(*service);
    EXPECT_EQ(catalogRequests(), 2);
    ASSERT_TRUE(service->ready());
    // Two days later the daily limit no longer applies, and the catalog has 28 of its 30 days
    // left, so its being ready is what prevents a request.
    world.now = world.now.addDays(2);
    prepare(*service);
    EXPECT_EQ(catalogRequests(), 2) << "a catalog is ready";
}

TEST_F(SupportServiceTest, ShownAndSupportedAreRecordedOnceAndEndTheInvitation) {
    writeDueReminder(world);
    const QDateTime shownAt = world.now;
    {
        // The inner scope ends this service before the next one is made, so the next can know of
        // the invitation only from the file.
        std::unique_ptr<SupportService> service = world.make();
        ASSERT_TRUE(service->reminderDue());
        int changes = 0;
        QObject::connect(service.get(), &SupportService::reminderChanged, [&] { ++changes; });
        service->markReminderShown();
        EXPECT_FALSE(service->reminderDue());
        // The second mark comes a minute later: if it overwrote the first, the stored time would
        // differ from shownAt and the signal would have been sent twice.
        world.now = world.now.addSecs(60);
        service->markReminderShown();
        EXPECT_EQ(changes, 1);
    }
    std::unique_ptr<SupportService> next = world.make();
    EXPECT_EQ(next->reminder().reminderShownAt, shownAt);
    EXPECT_FALSE(next->reminderDue());
    // The clock is still 60 seconds past shownAt, so the time stored for this cannot be mistaken
    // for the time the invitation was shown.
    next->markSupported();
    EXPECT_EQ(SupportReminderState::decode(test::readAll(world.reminderPath())).selfReportedSupportAt,
              world.now);
}

} // namespace
} // namespace corvelle
