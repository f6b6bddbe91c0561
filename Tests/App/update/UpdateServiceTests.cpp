/*
 * Tests the decisions of UpdateService without a network or a real updater. UpdateServiceWorld
 * hands the service scripted collaborators and keeps raw pointers to them, so a test can set the
 * driver's state, fire the daily tick and end a silent query by hand. The service makes its driver
 * in start(), so the driver pointer and the tick callback can be used only after a start that
 * succeeded. The last test covers a separate static rule: which errors the user driver keeps from
 * the user.
 */
#include "update/UpdateService.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "update/ScriptedSilentQuery.h"
#include "update/ScriptedUpdateDriver.h"
#include "update/UpdateUserDriver.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::ScriptedUpdateDriver;

// availableVersion() is expected to give the first value, 9.9, and not the second, 990.
const UpdateFeedItem nineNine{QStringLiteral("9.9"), QStringLiteral("990"), QUrl(), 1, {}, std::nullopt};

// The service over scripted collaborators: the test ticks the daily timer and ends the silent queries.
class UpdateServiceWorld {
public:
    explicit UpdateServiceWorld(QVariantMap info = test::configuredBundle()) {
        silentOwner = std::make_shared<test::ScriptedSilentQuery>();
        // Plain pointers to the query and the identity are kept before they are handed over,
        // because the identity moves into the service and the test still has to change it.
        silent = silentOwner.get();
        auto madeIdentity = std::make_unique<test::ScriptedIdentity>();
        identity = madeIdentity.get();
        UpdateService::Collaborators collaborators;
        collaborators.silentQuery = silentOwner;
        collaborators.installationIdentity = std::move(madeIdentity);
        // Stands in for the daily timer: it keeps the interval and the callback and returns no
        // timer, so time passes only when a test calls tick().
        collaborators.scheduledChecks = [this](double seconds, std::function<void()> ticked) {
            interval = seconds;
            tick = std::move(ticked);
            return std::unique_ptr<RepeatingTimer>();
        };
        // Runs at start(), not here, so a test can still set automaticAtStart and
        // driverFailsToStart after the world is built. The driver pointer follows the newest
        // driver. After a failed start the service holds none, and the pointer must not be
        // followed until the next start sets it.
        collaborators.makeDriver = [this](UpdaterDelegate&, StandardUserDriverDelegate&) {
            ++driversMade;
            auto scripted = std::make_unique<ScriptedUpdateDriver>();
            scripted->automatic = automaticAtStart;
            scripted->failsToStart = driverFailsToStart;
            driver = scripted.get();
            return scripted;
        };
        service = std::make_unique<UpdateService>(info, std::move(collaborators));
    }

    // Also held by the service and by its running query.
    std::shared_ptr<test::ScriptedSilentQuery> silentOwner;
    test::ScriptedSilentQuery* silent = nullptr;
    test::ScriptedIdentity* identity = nullptr;
    ScriptedUpdateDriver* driver = nullptr;
    bool automaticAtStart = false;
    bool driverFailsToStart = false;
    int driversMade = 0;
    // Empty until the service asks for its scheduled checks.
    std::optional<double> interval;
    std::function<void()> tick;
    // Declared last and so destroyed first, while the members that the callbacks above write to
    // still exist.
    std::unique_ptr<UpdateService> service;
};

class UpdateServiceTest : public testing::Test, public UpdateServiceWorld {};

TEST_F(UpdateServiceTest, AConfigurationIssueKeepsTheUpdaterUnmadeAndTheNetworkUntouched) {
    // Has a feed URL but no public key. The fixture's own world is configured, so this test builds
    // a second one and looks only at that.
    UpdateServiceWorld world(QVariantMap{
        {QStringLiteral("CorvelleUpdateFeedURL"), QStringLiteral("https://updates.example/feed.xml")}});
    UpdateService& unconfigured = *world.service;
    EXPECT_EQ(unconfigured.availabilityMessage(), QStringLiteral("更新服务尚未配置，目前不会自动联网检查。"));
    unconfigured.start();
    unconfigured.checkForUpdates();
    unconfigured.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(world.driversMade, 0);
    EXPECT_FALSE(unconfigured.isRunning());
    EXPECT_FALSE(unconfigured.automaticallyChecksForUpdates());
    EXPECT_EQ(unconfigured.availabilityMessage(), QStringLiteral("更新服务尚未配置，目前不会自动联网检查。"));
    // Start, check and switch have all been tried by now. With no address asked and no identifier
    // read, none of them got past the configuration issue.
    EXPECT_TRUE(world.silent->urls.isEmpty());
    EXPECT_EQ(world.identity->calls, 0);
    EXPECT_EQ(unconfigured.feedParameters(false), QList<FeedParameter>());

    // A service made without arguments goes the same way as one whose configuration is incomplete.
    EXPECT_EQ(UpdateService().availabilityMessage(),
              QStringLiteral("更新服务尚未配置，目前不会自动联网检查。"))
        << "a bundle without update keys";
}

TEST_F(UpdateServiceTest, AFailedStartSaysSoAndALaterStartMakesANewDriver) {
    driverFailsToStart = true;
    // There is no driver yet to hold the setting. The one made later takes its value from
    // automaticAtStart, which is false.
    service->setAutomaticallyChecksForUpdates(true);
    service->start();
    EXPECT_EQ(driversMade, 1);
    EXPECT_FALSE(service->isRunning());
    // The driver that threw is not kept, so the next start() has to make another instead of trying
    // the old one again.
    EXPECT_EQ(service->driver(), nullptr);
    EXPECT_EQ(service->availabilityMessage(), QStringLiteral("更新暂时不可用，请重新启动应用后重试。"));
    EXPECT_FALSE(tick) << "no ticks before a successful start";

    driverFailsToStart = false;
    service->start();
    EXPECT_EQ(driversMade, 2);
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(service->availabilityMessage(), std::nullopt);
    EXPECT_FALSE(service->automaticallyChecksForUpdates()) << "the change before the start went nowhere";
    // In seconds: 24 × 60 × 60, one day.
    EXPECT_EQ(interval, 86'400);
    // Starting a running service does nothing: no third driver is made and the second is not
    // started twice.
    service->start();
    EXPECT_EQ(driversMade, 2);
    EXPECT_EQ(driver->starts, 1);
}

TEST_F(UpdateServiceTest, AtStartAutomaticChecksCheckInTheBackgroundElseTheSilentQueryGoesOut) {
    automaticAtStart = true;
    service->start();
    EXPECT_EQ(driver->backgroundChecks, 1);
    EXPECT_TRUE(silent->urls.isEmpty());

    // A world of its own, because the fixture's service is already running and a further start()
    // would have no effect.
    UpdateServiceWorld off;
    off.service->start();
    EXPECT_EQ(off.driver->backgroundChecks, 0);
    ASSERT_EQ(off.silent->urls.size(), 1);
    EXPECT_EQ(off.silent->urls[0],
              QUrl(QStringLiteral(
                  "https://updates.example/feed.xml?installation_id=0f8fad5b-d9cb-469f-a165-70867728950e")));
}

TEST_F(UpdateServiceTest, TheDailyTickQueriesOnlyWhileTheUpdatersChecksDoNotRunAndOneAtATime) {
    automaticAtStart = true;
    service->start();
    // A tick sends a query when automatic checks are off or a session is open, provided no earlier
    // query is still running. Here checks are on and no session is open, so neither reason holds.
    tick();
    EXPECT_TRUE(silent->urls.isEmpty()) << "automatic checks on and no session open";

    // Set without emitting changed(), so the service has to ask the driver at the tick and cannot
    // rely on a remembered value.
    driver->session = true;
    tick();
    EXPECT_EQ(silent->urls.size(), 1) << "an open session";
    tick();
    EXPECT_EQ(silent->urls.size(), 1) << "one query at a time";
    silent->finish();
    tick();
    EXPECT_EQ(silent->urls.size(), 2);
    // Ends this query with a failure. The third query below shows that a failed one does not block
    // its successors.
    silent->finish(true);

    driver->session = false;
    // With the session closed again, switching the checks off is the only reason left for the next
    // query.
    driver->setAutomaticallyChecksForUpdates(false);
    tick();
    EXPECT_EQ(silent->urls.size(), 3) << "automatic checks off";
    silent->finish();
}

TEST_F(UpdateServiceTest, WithoutAnIdentityTheQueryAndTheFeedParametersCarryNone) {
    // Works before start(): the parameters come from the identity and need no driver.
    EXPECT_EQ(
        service->feedParameters(true),
        QList<FeedParameter>(
            {{{QStringLiteral("key"), QStringLiteral("installation_id")},
              {QStringLiteral("value"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")},
              {QStringLiteral("displayKey"), QStringLiteral("更新安装标识")},
              {QStringLiteral("displayValue"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")}}}));
    // From here on the identity gives no identifier. The parameter list becomes empty, and the
    // feed address is asked without any query string instead of with an empty installation_id.
    identity->value.reset();
    EXPECT_EQ(service->feedParameters(false), QList<FeedParameter>());
    service->start();
    ASSERT_EQ(silent->urls.size(), 1);
    EXPECT_EQ(silent->urls[0], QUrl(QStringLiteral("https://updates.example/feed.xml")));
    silent->finish();
}

TEST_F(UpdateServiceTest, ASilentQueryCountsAsACheckWhetherItFailsOrNot) {
    service->start();
    EXPECT_EQ(service->lastUpdateCheckDate(), std::nullopt);
    // The recorded time is not known exactly, so it is held between a moment before the end of the
    // query and one after it.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    silent->finish(true);
    ASSERT_TRUE(service->lastUpdateCheckDate().has_value());
    EXPECT_GE(*service->lastUpdateCheckDate(), before);
    EXPECT_LE(*service->lastUpdateCheckDate(), QDateTime::currentDateTimeUtc());

    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(1);
    // Both sides now have a date: the silent query's is about now and the driver's is a day ahead.
    // The service reports the later of the two.
    driver->lastCheck = later;
    tick();
    silent->finish();
    EXPECT_EQ(service->lastUpdateCheckDate(), later) << "the updater's own check is later";
}

TEST_F(UpdateServiceTest, ADestroyedServiceRecordsNothingOfItsRunningQuery) {
    service->start();
    // The address sanitizer reports any touch of the freed service.
    service.reset();
    EXPECT_GT(silentOwner.use_count(), 1) << "the running query keeps the query";
    // Ends the query after its service is gone. The rest of the task must notice this, record
    // nothing and release its share, which leaves only the test's own.
    silent->finish();
    EXPECT_EQ(silentOwner.use_count(), 1);
}

TEST_F(UpdateServiceTest, OnlyAScheduledCheckWithAutomaticChecksOnLeavesAVersionWaiting) {
    service->start();
    service->willHandleShowingUpdate(false, nineNine, UserUpdateState{false});
    EXPECT_EQ(service->availableVersion(), std::nullopt) << "automatic checks off";

    service->setAutomaticallyChecksForUpdates(true);
    // The first argument is true here and in the next call, yet only the second call leaves a
    // version waiting. What decides is whether the user started the check, and the later calls
    // with false leave a version waiting as well.
    service->willHandleShowingUpdate(true, nineNine, UserUpdateState{true});
    EXPECT_EQ(service->availableVersion(), std::nullopt) << "the user started the check";
    service->willHandleShowingUpdate(true, nineNine, UserUpdateState{false});
    EXPECT_EQ(service->availableVersion(), QStringLiteral("9.9"));
    // First of three ways in which the mark goes away: the user sees the update, the session ends,
    // or automatic checks are switched off.
    service->didReceiveUserAttentionForUpdate(nineNine);
    EXPECT_EQ(service->availableVersion(), std::nullopt);

    service->willHandleShowingUpdate(false, nineNine, UserUpdateState{false});
    service->willFinishUpdateSession();
    EXPECT_EQ(service->availableVersion(), std::nullopt);

    service->willHandleShowingUpdate(false, nineNine, UserUpdateState{false});
    int announced = 0;
    // Connected once the version is already waiting, so the count covers only its removal. At
    // least one signal is required; more than one is allowed.
    QObject::connect(service.get(), &UpdateService::availableVersionChanged, [&announced] { ++announced; });
    service->setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(service->availableVersion(), std::nullopt) << "turning the checks off removes the mark";
    EXPECT_GE(announced, 1);
    EXPECT_TRUE(service->supportsGentleScheduledUpdateReminders());
    // The answer is no for both values of the flag, so showing a scheduled update is left to the
    // service's own mark.
    EXPECT_FALSE(service->shouldHandleShowingScheduledUpdate(nineNine, true));
    EXPECT_FALSE(service->shouldHandleShowingScheduledUpdate(nineNine, false));
}

TEST_F(UpdateServiceTest, TheButtonStateFollowsTheDriver) {
    service->start();
    EXPECT_TRUE(service->canCheckForUpdates());
    service->checkForUpdates();
    EXPECT_EQ(driver->checks, 1);
    // The driver announces the change, and the service both reports it and drops the next check
    // instead of passing it on.
    driver->update(false);
    EXPECT_FALSE(service->canCheckForUpdates());
    service->checkForUpdates();
    EXPECT_EQ(driver->checks, 1) << "nothing while a check cannot start";
}

TEST_F(UpdateServiceTest, EachHookRunsOncePerAnnouncedAttempt) {
    int will = 0;
    int ended = 0;
    service->willInstallUpdate = [&will] { ++will; };
    service->didEndInstallationAttempt = [&ended] { ++ended; };
    const UpdateError failed = UpdateError::framework(UpdateError::downloadFailed);

    // Errors and ends of cycles also come from checks that never reach an installation, so the
    // closing hook must not run for them.
    service->updaterDidAbortWithError(failed);
    service->updaterDidFinishUpdateCycle(UpdateCheck::userInitiated, std::nullopt);
    EXPECT_EQ(std::pair(will, ended), std::pair(0, 0)) << "nothing without an announcement";

    // Announced twice, counted once: the attempt is already open when the second call comes. The
    // two ends of the cycle below are treated alike, and only the first closes it.
    service->updaterWillInstallUpdate(nineNine);
    service->updaterWillInstallUpdate(nineNine);
    EXPECT_EQ(std::pair(will, ended), std::pair(1, 0));
    service->updaterDidFinishUpdateCycle(UpdateCheck::background, std::nullopt);
    service->updaterDidFinishUpdateCycle(UpdateCheck::background, std::nullopt);
    EXPECT_EQ(std::pair(will, ended), std::pair(1, 1));

    // A new attempt after a closed one. Its failure is reported twice, as an abort and as the end
    // of the cycle, and the hook runs for the first report alone, which takes both counts to 2.
    service->updaterWillInstallUpdate(nineNine);
    service->updaterDidAbortWithError(failed);
    service->updaterDidFinishUpdateCycle(UpdateCheck::userInitiated, failed);
    EXPECT_EQ(std::pair(will, ended), std::pair(2, 2));
}

TEST(UpdateUserDriver, OnlyFeedAndDownloadErrorsBeforeAnUpdateWasFoundAreSilenced) {
    struct Case {
        const char* name;
        UpdateError error;
        bool updateFound;
        bool silenced;
    };
    const QString domain = UpdateError::frameworkDomain();
    // Silence needs three things at once: the framework's own domain, a feed or download code, and
    // no update found so far. The pairs that differ only in updateFound show the last condition.
    // The final case repeats code 1002 under another domain to show that the code alone is not
    // enough.
    const Case cases[] = {
        {"feed failed, nothing found", {domain, 1002, {}}, false, true},
        {"feed failed, found", {domain, 1002, {}}, true, false},
        {"feed unreadable", {domain, 1000, {}}, false, true},
        {"download failed", {domain, 2001, {}}, false, true},
        {"download failed, found", {domain, 2001, {}}, true, false},
        {"signature", {domain, 3001, {}}, false, false},
        {"another domain", {QStringLiteral("org.freedesktop.DBus.Error"), 1002, {}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateUserDriver::shouldSilence(c.error, c.updateFound), c.silenced) << c.name;
    }
}

} // namespace
} // namespace corvelle
