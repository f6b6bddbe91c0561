/*
 * Tests the model that leads a user through granting the permission for the super key, without any
 * widgets. GuideWorld connects the model to a real store and a Simulated trust, and writes each
 * callback into a list, so a test can check which ones ran and in what order. Time is normally
 * held: the test changes the trust and then calls the tick itself. A finish needs both the trust
 * and a user's step, either an earlier request for the permission or a press of the primary
 * button.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedWorkspace.h"
#include "guides/SuperKeyOnboardingModel.h"
#include "hyperkey/HyperKeyController.h"
#include "mainwindow/MainWindowWorld.h"
#include "store/Store.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvelle;
using test::waitUntil;

namespace {

// The guide's model on the real store and the Simulated trust, wired as the main window wires it, with what
// it asks of the desktop recorded.
// A repeating timer that ticks when the test says so.
class HeldTimer final : public RepeatingTimer {};

// With held, a tick comes only when the test calls it; with real, the timer runs and the test has
// to wait for the result.
enum class Timer : std::uint8_t { real, held };

// The wired model together with everything its callbacks touch. It appears during construction, so
// a test starts with the guide already on screen.
struct GuideWorld {
    explicit GuideWorld(bool trusted, bool reviewOnly = false, Timer timer = Timer::held) {
        // The trust is set before the model is made, so the model's first reading already sees it.
        SimulatedAccessibilityTrust::setTrusted(state(), trusted);
        // Neither way of calling the wheel on, as when the hyper key was just asked for without the trust.
        Configuration configuration = world.store->config();
        configuration.hyperKey.enabled = false;
        configuration.activationShortcutEnabled = false;
        world.store->setConfig(configuration);
        // The flag says that the store is waiting for an authorization, which a review is not.
        world.store->setShowingHyperKeyAuthorization(!reviewOnly);
        Store& store = *world.store;
        AccessibilityTrust& trust = *world.platform().accessibilityTrust;
        model = std::make_unique<SuperKeyOnboardingModel>(
            store, reviewOnly,
            SuperKeyOnboardingModel::Actions{
                .onEnable =
                    [this, &store, &trust] {
                        // Recorded before the flag is looked at, so the count covers every call of
                        // the callback, even one that changes nothing in the store.
                        events.push_back("enable");
                        const bool granted = trust.isTrusted();
                        // Skips the store once the authorization was cancelled, so a late finish
                        // cannot turn the key on.
                        if (store.showingHyperKeyAuthorization()) {
                            store.setHyperKeyEnabled(true, granted);
                        }
                    },
                .onCancel =
                    [this, &store] {
                        // What the ordinary chord had done by then.
                        events.push_back(store.config().activationShortcutEnabled ? "cancel after ordinary chord"
                                                                                  : "cancel");
                        // Cleared after the event is recorded. The event's wording depends on the
                        // configuration at that moment, which reveals whether the chord was
                        // switched on before or after the cancel.
                        store.setShowingHyperKeyAuthorization(false);
                    },
                .onUseOrdinaryShortcut = [this] { events.push_back("ordinary"); },
            },
            SuperKeyOnboardingModel::System{
                .trust = trust,
                .workspace = *world.platform().workspace,
                .explainPermission = [this] { events.push_back("explained"); },
                .timers = timer == Timer::real ? RepeatingTimerFactory(RepeatingTimer::start)
                                               : [this](double seconds, std::function<void()> action) {
                                                     interval = seconds;
                                                     tick = std::move(action);
                                                     return std::make_unique<HeldTimer>();
                                                 },
            });
        // Appearing is what starts the timer, so a test can use tick and interval right after
        // construction.
        model->appear();
    }

    QString state() const { return world.storeWorld.hyper.state(); }
    int prompts() const { return SimulatedAccessibilityTrust::prompts(state()); }
    int settingsOpenings() const { return SimulatedAccessibilityTrust::settingsOpenings(state()); }
    long count(const char* event) const {
        return std::count(events.begin(), events.end(), std::string(event));
    }

    test::MainWindowWorld world;
    std::vector<std::string> events;
    double interval = 0;
    std::function<void()> tick;
    // Declared last and therefore destroyed first, while the store, the event list and the tick
    // that its callbacks refer to still exist.
    std::unique_ptr<SuperKeyOnboardingModel> model;
};

} // namespace

// Follows the whole path with a real timer: request, wait, trust granted elsewhere, finish without
// another press.
TEST(SuperKeyOnboardingModel, UntrustedItPromptsOpensTheSettingsWaitsAndFinishesOnceTheTrustArrives) {
    GuideWorld guide(false, false, Timer::real);
    EXPECT_EQ(guide.model->title(), QStringLiteral("超级键需要系统授权"));
    EXPECT_EQ(guide.model->primaryTitle(), QStringLiteral("打开系统设置"));

    guide.model->primaryAction();
    EXPECT_EQ(guide.prompts(), 1);
    EXPECT_EQ(guide.settingsOpenings(), 1);
    EXPECT_TRUE(guide.events.empty()) << "the Simulated system has settings of its own to open";
    EXPECT_TRUE(guide.model->requestedPermission());
    // Asking is not finishing: the store goes on waiting until the trust arrives.
    EXPECT_TRUE(guide.world.store->showingHyperKeyAuthorization());

    SimulatedAccessibilityTrust::setTrusted(guide.state(), true);
    // Two ticks of the half-second timer at most; a loaded machine gets the default wait.
    ASSERT_TRUE(waitUntil([&] { return guide.count("enable") > 0; }));
    EXPECT_FALSE(guide.model->requestedPermission());
    EXPECT_FALSE(guide.model->isPresented());
    EXPECT_TRUE(guide.world.store->config().hyperKey.enabled);
    EXPECT_FALSE(guide.world.store->showingHyperKeyAuthorization());

    // The model has finished already, so another press must not enable a second time.
    guide.model->primaryAction();
    EXPECT_EQ(guide.count("enable"), 1) << "once per appearance";
}

// With the trust in place, the primary button enables directly and the system is not bothered with
// a prompt.
TEST(SuperKeyOnboardingModel, TrustedFromTheStartItFinishesAtOnceWithoutPromptOrSettings) {
    GuideWorld guide(true);
    EXPECT_EQ(guide.model->title(), QStringLiteral("系统授权已完成"));
    EXPECT_EQ(guide.model->primaryTitle(), QStringLiteral("开启超级键"));
    guide.model->primaryAction();
    EXPECT_EQ(guide.events, std::vector<std::string>{"enable"});
    EXPECT_EQ(guide.prompts(), 0);
    EXPECT_EQ(guide.settingsOpenings(), 0);
    EXPECT_TRUE(guide.world.store->config().hyperKey.enabled);
}

TEST(SuperKeyOnboardingModel, TheOrdinaryChordSwitchesThenCancelsThenTellsThePresenter) {
    GuideWorld guide(false);
    EXPECT_EQ(guide.model->secondaryTitle(), QStringLiteral("使用普通快捷键"));
    guide.model->secondaryAction();
    // The first entry proves that the chord was already on when the cancel ran. In the opposite
    // order there would be a moment with neither way of calling the wheel.
    EXPECT_EQ(guide.events, (std::vector<std::string>{"cancel after ordinary chord", "ordinary"}));
    EXPECT_FALSE(guide.world.store->config().hyperKey.enabled);
    EXPECT_TRUE(guide.world.store->config().activationShortcutEnabled);
    EXPECT_FALSE(guide.world.store->showingHyperKeyAuthorization());
}

TEST(SuperKeyOnboardingModel, TheHelpPaneRechecksAndEscLeavesItBeforeCancelling) {
    // Both trust states take the same path, because a recheck reports the trust but must not
    // finish, even when it is granted.
    for (const bool trusted : {false, true}) {
        GuideWorld guide(trusted);
        guide.model->openHelp();
        EXPECT_TRUE(guide.model->showingHelp());
        EXPECT_FALSE(guide.model->checkedPermission());
        EXPECT_EQ(guide.model->primaryTitle(), QStringLiteral("重新检查授权"));
        EXPECT_EQ(guide.model->secondaryTitle(), QStringLiteral("返回授权"));

        guide.model->primaryAction();
        EXPECT_TRUE(guide.model->checkedPermission());
        EXPECT_EQ(guide.model->permissionGranted(), trusted);
        EXPECT_TRUE(guide.events.empty()) << "nothing was requested, so a recheck does not finish";

        // Opened again, the earlier result is hidden.
        guide.model->secondaryAction();
        EXPECT_FALSE(guide.model->showingHelp());
        guide.model->openHelp();
        // The result belongs to one opening of the help. Keeping it would show an old answer as if
        // it had just been checked.
        EXPECT_FALSE(guide.model->checkedPermission());

        // The first Esc goes back from the help and the second cancels, so a user reading the help
        // does not lose the guide with one key.
        guide.model->exitCommand();
        EXPECT_FALSE(guide.model->showingHelp());
        EXPECT_TRUE(guide.events.empty());
        guide.model->exitCommand();
        EXPECT_EQ(guide.events, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(guide.world.store->showingHyperKeyAuthorization());
    }
}

// Asking from the help counts as a request just like the primary button, so the later recheck is
// allowed to finish.
TEST(SuperKeyOnboardingModel, TheHelpTopicsSettingsButtonLeavesTheHelpAndARecheckAfterTheRequestFinishes) {
    GuideWorld guide(false);
    guide.model->openHelp();
    guide.model->openPermissionSettings();
    EXPECT_FALSE(guide.model->showingHelp());
    EXPECT_TRUE(guide.model->requestedPermission());
    EXPECT_EQ(guide.prompts(), 1);
    EXPECT_EQ(guide.settingsOpenings(), 1);
    guide.model->locateApplication();
    // The cast holds because this world's platform is built with the Simulated workspace, whose
    // recorded events the interface does not offer.
    const auto& workspace = static_cast<const SimulatedWorkspace&>(*guide.world.platform().workspace);
    ASSERT_FALSE(workspace.events().isEmpty());
    EXPECT_EQ(workspace.events().back(),
              (SimulatedWorkspace::Event{QStringLiteral("reveal"), QCoreApplication::applicationFilePath()}));

    guide.model->openHelp();
    SimulatedAccessibilityTrust::setTrusted(guide.state(), true);
    // The held timer was never ticked, so the one enable must come from this recheck.
    guide.model->primaryAction();
    EXPECT_EQ(guide.count("enable"), 1);
}

// A review may open the system's settings, but it never prompts, waits or enables.
TEST(SuperKeyOnboardingModel, InReviewNothingPromptsOrFinishesAndDoneCloses) {
    GuideWorld guide(false, true);
    guide.model->primaryAction();
    guide.model->openPermissionSettings();
    EXPECT_EQ(guide.prompts(), 0);
    EXPECT_FALSE(guide.model->requestedPermission());
    EXPECT_EQ(guide.settingsOpenings(), 1) << "the settings open without a prompt";

    SimulatedAccessibilityTrust::setTrusted(guide.state(), true);
    // The trust is now granted and both a tick and a press follow, so each route to a finish is
    // tried once.
    guide.tick();
    guide.model->primaryAction();
    EXPECT_EQ(guide.count("enable"), 0);

    guide.model->cancel();
    EXPECT_EQ(guide.count("cancel"), 1);
    guide.model->exitCommand();
    // Closing a review is not limited to once per appearance: each call reaches the callback, so
    // the count goes from 1 to 2.
    EXPECT_EQ(guide.count("cancel"), 2) << "Esc is done too";
}

TEST(SuperKeyOnboardingModel, TakenAwayItStopsWaitingAndNoLaterTickFinishes) {
    GuideWorld guide(false);
    guide.model->primaryAction();
    ASSERT_TRUE(guide.model->requestedPermission());
    guide.model->disappear();
    EXPECT_FALSE(guide.model->requestedPermission());
    SimulatedAccessibilityTrust::setTrusted(guide.state(), true);
    // The kept action is called after the guide is gone, like a tick that was already on its way.
    // It must find no request left and do nothing.
    guide.tick();
    guide.model->primaryAction();
    EXPECT_EQ(guide.count("enable"), 0);
}

// A system without settings of its own for the permission, as on Linux.
class SettingsLessTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override { return false; }
    bool requestTrust() override { return false; }
    bool isSecureInputEnabled() override { return false; }
    // Returning false tells the model that nothing was opened, which leads it to the program's own
    // explanation.
    bool openSettings() override { return false; }
};

TEST(SuperKeyOnboardingModel, WithoutSettingsForThePermissionTheProgramExplainsItItself) {
    test::MainWindowWorld world;
    SettingsLessTrust trust;
    int explanations = 0;
    // Built without GuideWorld, which takes its trust from the platform. The actions are left
    // empty, since opening the settings in a review needs none of them.
    SuperKeyOnboardingModel model(*world.store, true, {},
                                  {.trust = trust,
                                   .workspace = *world.platform().workspace,
                                   .explainPermission = [&] { ++explanations; }});
    model.openPermissionSettings();
    EXPECT_EQ(explanations, 1);
}

// Separates the two ways of noticing the trust: a tick looks only while a request is open, while
// coming to the front looks regardless.
TEST(SuperKeyOnboardingModel, BecomingActiveReadsTheTrustEvenWithNothingRequested) {
    GuideWorld guide(false);
    EXPECT_EQ(guide.interval, 0.5);
    SimulatedAccessibilityTrust::setTrusted(guide.state(), true);
    guide.tick();
    EXPECT_FALSE(guide.model->permissionGranted()) << "the timer reads nothing while nothing is requested";

    // As the application announces coming to the front.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(guide.model->permissionGranted());
    EXPECT_EQ(guide.model->title(), QStringLiteral("系统授权已完成"));
    // Without an earlier request, noticing the trust changes the title but does not enable
    // anything behind the user's back.
    EXPECT_EQ(guide.count("enable"), 0) << "it finishes only when the user presses 开启超级键";
    guide.model->primaryAction();
    EXPECT_EQ(guide.count("enable"), 1);
}
