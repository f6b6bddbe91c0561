/*
 * Exercises the settings view model without a view. The tests raise flags, messages and sections,
 * ask `nextPresentation` which sheet is due, and play the view's part by reporting back with
 * `presentationShown` and `presentationClosed`. Several tests follow the support invitation, which
 * a coroutine prepares and whose conditions must hold both when the preparation starts and when it
 * ends. Window focus and the support service are scripted, and pending events are run before the
 * outcome of a preparation is checked.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "mainwindow/MainWindowWorld.h"

#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::MainWindowWorld;
using test::processPendingEvents;
using P = MainWindowPresentation;

// The model with the main window's own window, active and key.
struct ModelWorld : MainWindowWorld {
    // `recordingActions()` runs while `model` is still being constructed. This works because its
    // lambdas touch `model` only when an action is run, and because `model` is the last member, so
    // the members before it exist already.
    ModelWorld() : model(*store, support, platform(), recordingActions()) {
        mainWindow.setTitle(QStringLiteral("Corvelle"));
        model.setWindow(&mainWindow);
        focus().setApplicationActive(true);
        focus().setKeyWindow(&mainWindow);
        // Set after the window became key, so that the constructor itself starts no preparation; a
        // test starts one with `considerSupportReminder` or by changing the key window.
        support.due = true;
        support.isReady = true;
    }
    std::optional<P> next() const { return model.nextPresentation(std::nullopt); }
    // The invitation was prepared and asked for.
    bool invited() const { return model.showSupportReminder(); }

    // The window actions, counted, each also noting the invitation's destination at the time it runs.
    SettingsViewModel::Actions recordingActions() {
        SettingsViewModel::Actions recording = actions();
        // Only the two actions that the invitation can lead to are wrapped; preview and about stay
        // plain counters. The capture copies the old function before the assignment replaces it,
        // so the wrapper does not call itself.
        for (std::function<void()>* action : {&recording.feedback, &recording.showSupport}) {
            *action = [this, counted = *action] {
                destinationsSeen.push_back(model.reminderDestination());
                counted();
            };
        }
        return recording;
    }

    QWindow mainWindow;
    std::vector<std::unique_ptr<QWindow>> windows;
    std::vector<std::optional<SupportReminderDestination>> destinationsSeen;
    SettingsViewModel model;
};

TEST(SettingsViewModel, FirstDisplayIsTheWheelPageAtNorthWithNothingPresented) {
    MainWindowWorld world;
    // Created before the model, so that a configuration published by its constructor would be
    // counted.
    QSignalSpy published(world.store.get(), &Store::configChanged);
    SettingsViewModel model(*world.store, world.support, world.platform(), world.actions());
    EXPECT_EQ(model.section(), SettingsSection::wheel);
    EXPECT_EQ(model.direction(), Direction::north);
    EXPECT_EQ(model.editingDirection(), std::nullopt);
    EXPECT_EQ(model.preferencesSection(), std::nullopt);
    EXPECT_FALSE(model.showHelp());
    EXPECT_FALSE(model.showSupportReminder());
    EXPECT_EQ(model.nextPresentation(std::nullopt), std::nullopt);
    ASSERT_TRUE(model.slotItem());
    EXPECT_EQ(model.slotItem()->name, QStringLiteral("文本编辑器")) << "the slot under its display name";
    EXPECT_EQ(model.slotItem()->target, world.editorEntry);
    EXPECT_EQ(model.activationHint(), QStringLiteral("按住 Ctrl Alt Super Space · 选择后松开"));
    EXPECT_EQ(published.count(), 0);

    world.store->setShowingSuperKeyGuide(true);
    EXPECT_EQ(model.nextPresentation(std::nullopt), P::firstRunGuide) << "unless a store flag asks for one";
}

TEST(SettingsViewModel, AMessageWaitsForTheSheetsAndGuidesThatHoldItBack) {
    struct Case {
        const char* name;
        std::function<void(ModelWorld&)> raise;
        std::function<void(ModelWorld&)> end;
        P shown;
    };
    const Case cases[] = {
        {"picker", [](ModelWorld& w) { w.model.editSlot(); },
         [](ModelWorld& w) { w.model.presentationClosed(P::launchItemPicker); }, P::launchItemPicker},
        {"preferences", [](ModelWorld& w) { w.model.openPreferences(PreferencesSection::general); },
         [](ModelWorld& w) { w.model.preferencesDone(); }, P::preferences},
        {"first-run guide", [](ModelWorld& w) { w.store->setShowingSuperKeyGuide(true); },
         [](ModelWorld& w) { EXPECT_TRUE(w.model.requestDismissal(P::firstRunGuide)); }, P::firstRunGuide},
        {"authorization guide", [](ModelWorld& w) { w.store->setShowingHyperKeyAuthorization(true); },
         [](ModelWorld& w) { w.model.cancelAuthorization(); }, P::hyperKeyAuthorization},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        c.raise(world);
        // The message arrives while the sheet is already due, and the sheet keeps its turn. The
        // alert follows only after `end`, whether that is a close report, a granted dismissal or a
        // cancelled authorization.
        world.store->setMessage(QStringLiteral("无法打开「文本编辑器」"));
        EXPECT_EQ(world.next(), c.shown) << c.name;
        // The argument is what is on screen now: passing the sheet itself gives the sheet back, so
        // it stays up.
        EXPECT_EQ(world.model.nextPresentation(c.shown), c.shown) << c.name;
        c.end(world);
        EXPECT_EQ(world.model.nextPresentation(std::nullopt), P::alert) << c.name << ": shown once it ended";
        EXPECT_TRUE(world.model.requestDismissal(P::alert));
        EXPECT_EQ(world.store->message(), std::nullopt) << c.name << ": dismissing clears it";
        EXPECT_EQ(world.next(), std::nullopt) << c.name;
    }
}

TEST(SettingsViewModel, ThePickerChangesOnlyItsSlotWithoutValidation) {
    ModelWorld world;
    Configuration before = world.store->config();
    before.slots[Direction(Direction::west).rawValue()] = test::applicationItem(QStringLiteral("Terminal"));
    // Out of range: validation would repair it.
    before.activationDelay = 99;
    world.store->setConfig(before);

    // Editing takes the slot that is selected when `editSlot` is called, so the direction has to
    // be set first.
    world.model.setDirection(Direction::east);
    world.model.editSlot();
    EXPECT_EQ(world.model.editingDirection(), Direction::east);
    EXPECT_EQ(world.next(), P::launchItemPicker);

    const LaunchItem page{QStringLiteral("文档"), QStringLiteral("https://docs.example.com"),
                          LaunchItem::Kind::website};
    world.model.savePickedItem(Direction::east, page);
    // The expected configuration differs from the baseline only in the slots named by the calls,
    // so a change to another field fails the comparison.
    Configuration expected = before;
    expected.slots[Direction(Direction::east).rawValue()] = page;
    EXPECT_EQ(world.store->config(), expected);

    // Removal names west while the picker was opened for east: the direction passed in counts, not
    // the one being edited.
    world.model.removePickedItem(Direction::west);
    expected.slots[Direction(Direction::west).rawValue()].reset();
    EXPECT_EQ(world.store->config(), expected);
    EXPECT_EQ(world.store->config().activationDelay, 99) << "assigned as it is";

    world.model.presentationClosed(P::launchItemPicker);
    EXPECT_EQ(world.model.editingDirection(), std::nullopt) << "closing the sheet ends the editing";
}

TEST(SettingsViewModel, TheInvitationShowsWhenEveryTestHoldsAndIsMarkedShownWhenItAppears) {
    ModelWorld world;
    world.model.considerSupportReminder();
    processPendingEvents();
    EXPECT_EQ(world.support.preparations, 1);
    EXPECT_TRUE(world.invited());
    EXPECT_FALSE(world.model.hasReminderTask());
    EXPECT_EQ(world.next(), P::supportReminder);
    EXPECT_EQ(world.support.shownMarks, 0) << "marked when it comes on screen, not before";
    world.model.presentationShown(P::supportReminder);
    EXPECT_EQ(world.support.shownMarks, 1);
    // 200 comes from the counting start that the scripted service sets 200 days before `now`, and
    // the flag below from the `true` that the world passes as `existingInstallation`.
    EXPECT_EQ(world.model.reminderDays(), 200);
    EXPECT_TRUE(world.model.reminderExistingInstallation());

    // `markReminderShown` has set `due` to false, so this call stops before preparing and the
    // count stays at 1.
    world.model.considerSupportReminder();
    EXPECT_EQ(world.support.preparations, 1) << "no longer due once shown";
}

TEST(SettingsViewModel, TheInvitationIsNotPreparedUnlessEveryTestHolds) {
    struct Case {
        const char* name;
        std::function<void(ModelWorld&)> arrange;
    };
    // Each case breaks one condition in a world where the invitation would otherwise show, so a
    // failure points at the condition in `name`.
    const Case cases[] = {
        {"not due", [](ModelWorld& w) { w.support.due = false; }},
        {"application inactive", [](ModelWorld& w) { w.focus().setApplicationActive(false); }},
        {"no key window", [](ModelWorld& w) { w.focus().setKeyWindow(nullptr); }},
        {"another window of the same title",
         [](ModelWorld& w) {
             // Owned by the world, because the window must still exist when the invitation is
             // considered after this lambda has returned. Together with the next case it shows
             // that neither the right title nor the right window is enough alone.
             auto& other = *w.windows.emplace_back(std::make_unique<QWindow>());
             other.setTitle(QStringLiteral("Corvelle"));
             w.focus().setKeyWindow(&other);
         }},
        {"the main window under another title",
         [](ModelWorld& w) { w.mainWindow.setTitle(QStringLiteral("关于 Corvelle")); }},
        {"a sheet on the main window",
         [](ModelWorld& w) {
             // The main window stays the key window here; the visible window-modal child alone
             // holds the invitation back.
             auto& sheet = *w.windows.emplace_back(std::make_unique<QWindow>());
             sheet.setTransientParent(&w.mainWindow);
             sheet.setModality(Qt::WindowModal);
             sheet.show();
         }},
        {"preferences", [](ModelWorld& w) { w.model.openPreferences(PreferencesSection::controls); }},
        {"picker", [](ModelWorld& w) { w.model.editSlot(); }},
        {"help", [](ModelWorld& w) { w.model.setShowHelp(true); }},
        {"onboarding incomplete",
         [](ModelWorld& w) {
             Configuration configuration = w.store->config();
             configuration.hasCompletedOnboarding = false;
             w.store->setConfig(configuration);
         }},
        {"first-run guide", [](ModelWorld& w) { w.store->setShowingSuperKeyGuide(true); }},
        {"authorization guide", [](ModelWorld& w) { w.store->setShowingHyperKeyAuthorization(true); }},
        {"message", [](ModelWorld& w) { w.store->setMessage(QStringLiteral("x")); }},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        c.arrange(world);
        world.model.considerSupportReminder();
        processPendingEvents();
        EXPECT_EQ(world.support.preparations, 0) << c.name;
        EXPECT_FALSE(world.invited()) << c.name;
    }
}

TEST(SettingsViewModel, APreparationThatEndsTooLateShowsNothingAndALaterKeyWindowTriesAgain) {
    struct Case {
        const char* name;
        std::function<void(ModelWorld&)> meanwhile;
    };
    const Case cases[] = {
        {"cancelled as the window left the screen", [](ModelWorld& w) { w.model.leftScreen(); }},
        {"help opened", [](ModelWorld& w) { w.model.setShowHelp(true); }},
        {"another window became key", [](ModelWorld& w) { w.focus().setKeyWindow(nullptr); }},
        {"a message arrived", [](ModelWorld& w) { w.store->setMessage(QStringLiteral("x")); }},
        {"no catalog ready", [](ModelWorld& w) { w.support.isReady = false; }},
        {"no longer due", [](ModelWorld& w) { w.support.due = false; }},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        // The preparation parks on `preparationsFinished`, so `waiting` is already 1 when the call
        // returns.
        world.support.preparationWaits = true;
        world.model.considerSupportReminder();
        ASSERT_EQ(world.support.waiting, 1) << c.name;
        world.model.considerSupportReminder();
        EXPECT_EQ(world.support.preparations, 1) << c.name << ": one preparation at a time";
        // Changes the situation between the start and the end of the preparation. The conditions
        // therefore have to be evaluated again when the coroutine resumes, not just before it
        // began.
        c.meanwhile(world);
        // This holds for `leftScreen` too: cancelling does not drop the task, which still runs to
        // its end and then shows nothing.
        EXPECT_TRUE(world.model.hasReminderTask()) << c.name << ": the task clears itself when it ends";
        world.support.finishPreparations();
        processPendingEvents();
        EXPECT_FALSE(world.invited()) << c.name;
        EXPECT_FALSE(world.model.hasReminderTask()) << c.name;
    }

    // Here the key window is lost during the preparation. The invitation is dropped, but `due`
    // stays true because nothing was marked as shown.
    ModelWorld world;
    world.support.preparationWaits = true;
    world.model.considerSupportReminder();
    world.focus().setKeyWindow(nullptr);
    world.support.finishPreparations();
    processPendingEvents();
    ASSERT_FALSE(world.invited());
    world.support.preparationWaits = false;
    // There is no call of `considerSupportReminder` here: the window becoming key again triggers
    // it, which raises `preparations` from 1 to 2.
    world.focus().setKeyWindow(&world.mainWindow);
    processPendingEvents();
    EXPECT_EQ(world.support.preparations, 2);
    EXPECT_TRUE(world.invited());
}

TEST(SettingsViewModel, TheInvitationsButtonsOpenTheirWindowsOnlyOnceItClosed) {
    struct Case {
        const char* name;
        void (SettingsViewModel::*choose)();
        int feedbacks;
        int supportWindows;
    };
    const Case cases[] = {
        {"support", &SettingsViewModel::chooseSupportFromReminder, 0, 1},
        {"feedback", &SettingsViewModel::chooseFeedbackFromReminder, 1, 0},
        {"close", &SettingsViewModel::closeReminder, 0, 0},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        world.model.considerSupportReminder();
        processPendingEvents();
        ASSERT_TRUE(world.invited()) << c.name;
        (world.model.*c.choose)();
        EXPECT_FALSE(world.invited()) << c.name;
        // A choice only takes the invitation down and leaves the destination for later; the action
        // runs from `presentationClosed`, which the view reports once the sheet is gone.
        EXPECT_EQ(world.feedbacks + world.supportWindows, 0)
            << c.name << ": nothing opens while the sheet is up";
        world.model.presentationClosed(P::supportReminder);
        EXPECT_EQ(world.feedbacks, c.feedbacks) << c.name;
        EXPECT_EQ(world.supportWindows, c.supportWindows) << c.name;
        EXPECT_EQ(world.model.reminderDestination(), std::nullopt) << c.name;
        // Each entry is what the model reported from inside an action, so an empty one means that
        // the destination was cleared before the action ran. For "close" no action runs and the
        // loop has nothing to check.
        for (const auto& seen : world.destinationsSeen) {
            EXPECT_EQ(seen, std::nullopt) << c.name << ": cleared before the window opens";
        }
    }
}

TEST(SettingsViewModel, AWindowBecomingKeyReportsThePreferencesThenConsidersTheInvitation) {
    ModelWorld world;
    // Making the main window key in the constructor may have reported already; clearing lets the
    // counts below start from zero.
    world.storeWorld.analytics->preferences.clear();
    world.support.preparationWaits = true;
    QWindow about;
    about.setTitle(QStringLiteral("关于 Corvelle"));
    world.focus().setKeyWindow(&about);
    ASSERT_EQ(world.storeWorld.analytics->preferences.size(), 1u);
    EXPECT_EQ(world.storeWorld.analytics->preferences.front(), world.store->config());
    EXPECT_EQ(world.support.preparations, 0) << "any window reports; only the main window invites";

    world.focus().setKeyWindow(&world.mainWindow);
    EXPECT_EQ(world.storeWorld.analytics->preferences.size(), 2u);
    EXPECT_EQ(world.support.preparations, 1);
}

TEST(SettingsViewModel, TheSwitcherAndRunPauseFollowTheRecordingModeAndTheReset) {
    ModelWorld world;
    EXPECT_TRUE(world.model.isSectionPickerEnabled());
    // The flag next to the text is true for 已启用 and also for 快捷键冲突 below, and false only while
    // paused.
    EXPECT_EQ(world.model.runPauseLabel(), (RunPauseLabel{QStringLiteral("已启用"), true}));

    world.store->setShortcutRecordingMode(ShortcutRecordingMode::application);
    EXPECT_FALSE(world.model.isSectionPickerEnabled()) << "the page cannot change while recording";
    EXPECT_TRUE(world.model.isContentEnabled()) << "run/pause, help and preferences stay";
    world.model.togglePaused();
    EXPECT_FALSE(world.store->config().enabled);
    EXPECT_EQ(world.model.runPauseLabel(), (RunPauseLabel{QStringLiteral("已暂停"), false}));
    EXPECT_EQ(world.model.activationHint(), QStringLiteral("轮盘已暂停"));
    world.store->setShortcutRecordingMode(ShortcutRecordingMode::none);
    EXPECT_TRUE(world.model.isSectionPickerEnabled());

    // The wheel is still paused from above, so the issue is held by the store but not shown; the
    // next toggle resumes the wheel and the conflict text appears.
    world.store->setShortcutIssue(QStringLiteral("这个呼出快捷键已被占用"));
    EXPECT_EQ(world.model.runPauseLabel().text, QStringLiteral("已暂停")) << "paused wins over a conflict";
    world.model.togglePaused();
    EXPECT_EQ(world.model.runPauseLabel(), (RunPauseLabel{QStringLiteral("快捷键冲突"), true}));
    world.store->setShortcutIssue(std::nullopt);
    // Pauses the wheel again, so the enabled label at the end has to come from the reset.
    world.model.togglePaused();

    // The reset brings back a running wheel.
    QCoro::Task<bool> reset = world.store->resetConfiguration();
    ASSERT_TRUE(world.store->isResettingConfiguration());
    EXPECT_FALSE(world.model.isContentEnabled());
    EXPECT_FALSE(world.model.isSectionPickerEnabled());
    // Lets the suspended reset go on. A `waitFor` placed before this line would wait for a
    // delivery that only this thread makes.
    world.storeWorld.recent.deliver({});
    EXPECT_TRUE(QCoro::waitFor(reset));
    EXPECT_TRUE(world.model.isContentEnabled());
    EXPECT_TRUE(world.model.isSectionPickerEnabled());
    EXPECT_EQ(world.model.runPauseLabel(), (RunPauseLabel{QStringLiteral("已启用"), true}));
}

} // namespace
} // namespace corvelle
