/*
 * Builds AppServices from a simulated platform, a bundle description and a temporary data folder,
 * then checks that what it hands out is wired to those three. Each test starts from its own
 * StoreWorld, which supplies both the platform and the folder, so expected paths, secrets and hot
 * keys are read back from that world. Two tests make a service twice over the same world, to see
 * what persists or what changes with the bundle.
 */
#include "AwaitTask.h"
#include "EventLoopWait.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "feedback/FeedbackCredentials.h"
#include "feedback/FeedbackStore.h"
#include "feedback/KeychainFeedbackCredentials.h"
#include "foundation/AtomicFile.h"
#include "keys/GlobalShortcut.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"
#include "store/StoreWorld.h"
#include "support/SupportService.h"

#include "DesktopFixture.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(AppServices, HandsTheBundleInformationToTheServicesThatNeedIt) {
    struct Case {
        const char* name;
        QVariantMap information;
        std::optional<QString> feedback;
        std::optional<QUrl> collector;
        bool featureEnabled;
    };
    // The third case uses an http address where the second has https, and its expected collector
    // is nullopt rather than that address. The keys absent from its map give no feedback endpoint
    // and a disabled feature, just as in the empty first case.
    const Case cases[] = {
        {"none named", {}, std::nullopt, std::nullopt, false},
        {"all named",
         {{QStringLiteral("CorvelleFeedbackURL"), QStringLiteral("https://feedback.example")},
          {QStringLiteral("CorvelleAnalyticsURL"), QStringLiteral("https://stats.example.com/v1/analytics")},
          {QStringLiteral("CorvelleUsageAnalyticsEnabled"), true}},
         QStringLiteral("https://feedback.example"),
         QUrl(QStringLiteral("https://stats.example.com/v1/analytics")),
         true},
        {"a collector that is not one",
         {{QStringLiteral("CorvelleAnalyticsURL"), QStringLiteral("http://stats.example.com/v1/analytics")}},
         std::nullopt,
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StoreWorld world;
        AppServices services(world.hyper.platform, BundleInfo(c.information), world.data.path());
        EXPECT_EQ(services.makeFeedback()->endpoint(), c.feedback);
        const AnalyticsService::Options options = services.analyticsOptions(true);
        EXPECT_EQ(options.endpoint, c.collector);
        EXPECT_EQ(options.featureEnabled, c.featureEnabled);
        // Holds for all three cases, so the analytics file keeps its place in the data folder even
        // when no collector is named.
        EXPECT_EQ(options.fileURL, world.data.file(Store::analyticsFileName()));
    }
}

TEST(AppServices, TheFeedbackCredentialsLiveInThePlatformsSecretStore) {
    test::StoreWorld world;
    AppServices services(world.hyper.platform, BundleInfo(), world.data.path());
    const QString endpoint = QStringLiteral("https://feedback.example");
    const QString token = test::awaitTask(services.makeFeedbackCredentials()->token(endpoint));
    EXPECT_EQ(token.size(), 64);
    // Credentials made again find the same token in the platform's store.
    EXPECT_EQ(test::awaitTask(services.makeFeedbackCredentials()->token(endpoint)), token);
    // Reads the secret store directly, under an account name derived from the endpoint. Equal
    // tokens alone would not show where the token is kept.
    EXPECT_EQ(
        test::awaitTask(world.hyper.platform.secrets->read(QStringLiteral("com.marrowfell.corvelle.feedback"),
                                                           KeychainFeedbackCredentials::account(endpoint))),
        token.toUtf8());
}

TEST(AppServices, TheDelegateItWiresRunsOnThePlatformAndInTheDataFolder) {
    test::StoreWorld world;
    // Saved before the delegate is built, so that launching meets a finished onboarding instead of
    // a first run.
    Configuration settled;
    settled.hasCompletedOnboarding = true;
    AtomicFile::write(world.settingsPath(), SettingsDocument::encode(settled));
    AppServices services(world.hyper.platform, BundleInfo(), world.data.path());

    AppDelegateCollaborators collaborators = services.delegateCollaborators();
    // Not the user's own defaults.
    collaborators.userDefaults =
        std::make_unique<QSettings>(world.data.file(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    bool exited = false;
    // Stands in for ending the run loop, so quit() can be observed from inside the test. The flag
    // is declared before the delegate and therefore outlives the callback that refers to it.
    collaborators.exitRunLoop = [&exited] { exited = true; };
    AppDelegate delegate(world.hyper.platform, std::move(collaborators));
    EXPECT_EQ(delegate.store().fileURL(), world.settingsPath());

    delegate.applicationDidFinishLaunching();
    test::processPendingEvents();
    // Expected values come from the same configuration that was written to disk, so a changed
    // default shortcut needs no edit here. The dereference requires that a default Configuration
    // has an activation shortcut.
    const KeyChord activation = *settled.activationShortcut();
    const std::vector<SimulatedHotKeyCenter::Registration> registered =
        SimulatedHotKeyCenter::registrations(world.hyper.state());
    ASSERT_EQ(registered.size(), 1u) << "the wheel's activation hot key, on the platform's centre";
    EXPECT_EQ(registered[0].keyCode, activation.key->code);
    EXPECT_EQ(registered[0].carbonModifiers, activation.modifiers.carbonFlags());
    EXPECT_EQ(registered[0].id.signature, GlobalShortcut::signature);
    EXPECT_EQ(services.activation().policy(), ActivationPolicy::regular) << "the main window opened";

    delegate.quit();
    EXPECT_TRUE(exited);
    EXPECT_TRUE(SimulatedHotKeyCenter::registrations(world.hyper.state()).empty());
}

TEST(AppServices, TheSupportServiceKeepsItsFilesInTheDataFolderAndFindsItsKeyInTheBundle) {
    test::StoreWorld world;
    const test::TempDir bundle;
    const QString information = test::DesktopFixture::write(bundle.file(QStringLiteral("Info.json")), "{}");

    // The AppServices is a temporary that is gone after this statement, so the support service has
    // to work without it. The argument true comes back below as existingInstallation.
    const std::unique_ptr<SupportService> keyless =
        AppServices(world.hyper.platform, BundleInfo::load(information), world.data.path()).makeSupport(true);
    EXPECT_EQ(keyless->directory(), world.data.file(QStringLiteral("Support")));
    EXPECT_TRUE(QFileInfo::exists(world.data.file(QStringLiteral("Support/reminder.json"))));
    EXPECT_TRUE(keyless->reminder().existingInstallation);
    EXPECT_EQ(keyless->endpoint(), SupportEndpoint::product());
    EXPECT_EQ(keyless->publicKey(), std::nullopt) << "a bundle without SupportPublicKey.txt";

    // The 32 bytes become 44 Base64 characters, written with leading spaces and a trailing
    // newline. The key must still come back as the bare 32 bytes, so surrounding whitespace has to
    // be ignored.
    const QByteArray key(32, '\x2a');
    test::writeFile(bundle.file(QStringLiteral("SupportPublicKey.txt")), "  " + key.toBase64() + "\n");
    // The bundle is loaded again because the key file was added beside Info.json after the first
    // load.
    const std::unique_ptr<SupportService> keyed =
        AppServices(world.hyper.platform, BundleInfo::load(information), world.data.path())
            .makeSupport(false);
    EXPECT_EQ(keyed->publicKey(), key);
    EXPECT_TRUE(keyed->hasUsableKey());
}

} // namespace
} // namespace corvelle
