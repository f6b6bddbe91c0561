/*
 * Drives FirstRunModel, the logic behind the first-run guide, mostly through views that a
 * FirstRunWorld builds on its own store and permission state. A draft saved before the view is
 * made decides the step and input the guide starts with, so many tests begin that way. The guide
 * saves changes to that draft as they happen, and finishing moves the result into the
 * configuration. A review starts from the configuration instead and leaves the draft alone.
 * Permission tests change the trust first and then let the model's own wait, an application state
 * signal or checkPermission() notice it.
 */
#include "AccessibilityTrust.h"
#include "EventLoopWait.h"
#include "KeyPrinters.h"
#include "TempDir.h"
#include "guides/FirstRunWorld.h"
#include "keys/Shortcut.h"
#include "kit/NoticeSheet.h"
#include "store/Store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle::test {

namespace {

// With the hyper key off, the guide takes the ordinary chord as its input, and here that chord is
// off as well, so nothing would open the wheel. The guide has to correct this state, while a
// review has to show it.
Configuration ordinaryChordSwitchedOff() {
    Configuration configuration = FirstRunWorld::fresh();
    configuration.hyperKey.enabled = false;
    configuration.activationShortcutEnabled = false;
    return configuration;
}

} // namespace

TEST(FirstRunModel, PrimaryTitleFollowsStepReviewInputAndTrust) {
    struct Case {
        const char* title;
        FirstRunStep step;
        bool review;
        FirstRunInput input;
        bool trusted;
        QString expected;
    };
    const Case cases[] = {
        {"not the last step", FirstRunStep::keyboard, false, FirstRunInput::superKey, true,
         QStringLiteral("下一步")},
        {"review", FirstRunStep::permission, true, FirstRunInput::superKey, false, QStringLiteral("完成")},
        {"ordinary chord", FirstRunStep::permission, false, FirstRunInput::standardShortcut, false,
         QStringLiteral("开始使用")},
        {"hyper key, trusted", FirstRunStep::permission, false, FirstRunInput::superKey, true,
         QStringLiteral("开启并开始使用")},
        {"hyper key, untrusted", FirstRunStep::permission, false, FirstRunInput::superKey, false,
         QStringLiteral("打开系统设置")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FirstRunWorld world;
        world.setTrusted(c.trusted);
        // Saved before the view is made, because the model takes its starting draft when it is
        // constructed.
        world.store->saveFirstRunDraft(FirstRunWorld::draftWith(c.step, c.input));
        Configuration configuration = world.store->config();
        // The review ignores the draft saved above and derives its input from the configuration,
        // so both must describe the same input.
        configuration.hyperKey.enabled = c.input == FirstRunInput::superKey;
        world.store->setConfig(configuration);
        auto view = world.makeView(c.review);
        FirstRunModel& model = view->model();
        if (c.review) {
            // A review opens on the first step whatever the saved draft says; two steps forward
            // reach the permission page. Its title is then the closing one even though the trust
            // is missing.
            model.navigate(2);
        }
        EXPECT_EQ(model.primaryTitle(), c.expected);
    }
}

TEST(FirstRunModel, NavigationStaysWithinTheThreeStepsAndEverySavedChangeIsPrivate) {
    FirstRunWorld world;
    auto view = world.showView();
    FirstRunModel& model = view->model();
    EXPECT_FALSE(QFile::exists(world.draftPath())) << "showing the guide saves nothing";

    model.navigate(-1);
    EXPECT_EQ(model.draft().step, FirstRunStep::style);
    EXPECT_FALSE(QFile::exists(world.draftPath())) << "no change, nothing saved";
    // A move that would leave the range is ignored, not clamped: three forward from the first step
    // stays on the first step instead of landing on the last.
    model.navigate(3);
    EXPECT_EQ(model.draft().step, FirstRunStep::style);
    model.primaryAction();
    EXPECT_EQ(model.draft().step, FirstRunStep::keyboard);
    ASSERT_TRUE(QFile::exists(world.draftPath()));
    // Owner read and write, nothing for group or others.
    EXPECT_EQ(permissions(world.draftPath()), 0600u);
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())), model.draft());
    model.primaryAction();
    // The button has already reached the last step, so this move has nowhere to go.
    model.navigate(1);
    EXPECT_EQ(model.draft().step, FirstRunStep::permission);

    // A style picked on the first page reaches the file at once.
    model.navigate(-2);
    FirstRunDraft draft = model.draft();
    draft.wheelStyle = WheelStyle::paper;
    model.setDraft(draft);
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())).wheelStyle, WheelStyle::paper);
    // The store's copy in memory and the file must both hold the change.
    EXPECT_EQ(world.store->firstRunDraft(), model.draft());
}

TEST(FirstRunModel, TheReviewShowsTheSettingsInForceAndNeverSaves) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(FirstRunWorld::draftWith(FirstRunStep::keyboard, FirstRunInput::superKey));
    const QByteArray saved = readAll(world.draftPath());
    auto view = world.showView(true);
    FirstRunModel& model = view->model();
    // The saved draft is on the keyboard step, so a review that picked it up would differ here.
    EXPECT_EQ(model.draft(), FirstRunDraft(world.store->config())) << "never the saved draft";
    model.navigate(1);
    model.setShortcutChoice(QStringLiteral("controlShift"));
    model.primaryAction();
    // Comparing the raw bytes shows that neither the step nor the chord chosen in the review
    // reached the file.
    EXPECT_EQ(readAll(world.draftPath()), saved);
    model.navigate(1);
    model.primaryAction();
    EXPECT_EQ(world.closes, 1) << "the last step's button closes";
    // Closing a review must not count as completing the guide.
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding);
}

TEST(FirstRunModel, RecommendedSettingsJumpToTheLastStepAndAreSaved) {
    FirstRunWorld world(ColorScheme::light, ordinaryChordSwitchedOff());
    auto view = world.showView();
    FirstRunModel& model = view->model();
    // Choosing the custom entry first gives useRecommended() a flag to clear; without it the
    // customSource() check below would pass for nothing.
    model.setSourceChoice(QStringLiteral("custom"));
    model.useRecommended();
    FirstRunDraft expected = FirstRunDraft::recommended();
    // The recommended draft is compared with its step moved to the last page, since the jump is
    // part of the action and not of the recommendation.
    expected.step = FirstRunStep::permission;
    EXPECT_EQ(model.draft(), expected);
    // The values are spelled out as well, because comparing with recommended() alone would not
    // notice if that function changed.
    EXPECT_EQ(model.draft().input, FirstRunInput::superKey);
    EXPECT_EQ(model.draft().wheelStyle, WheelStyle::compass);
    EXPECT_EQ(model.draft().hyperKey.source, HyperKeySource::capsLock());
    EXPECT_EQ(model.draft().shortcut, Shortcut(Shortcut::controlOptionCommandSpace).chord());
    EXPECT_FALSE(model.customSource());
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())), expected);
}

TEST(FirstRunModel, WaitingForThePermissionFinishesOnceWhenTheTrustArrives) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    // The store still holds the draft in memory, so the guide opens on the permission page. With
    // the file gone, its return below proves that pressing the button saved it.
    QFile::remove(world.draftPath());
    auto view = world.showView();
    FirstRunModel& model = view->model();
    ASSERT_EQ(model.primaryTitle(), QStringLiteral("打开系统设置"));

    model.primaryAction();
    EXPECT_TRUE(model.requestedPermission());
    EXPECT_TRUE(QFile::exists(world.draftPath())) << "saved before asking";
    EXPECT_EQ(world.prompts(), 1);
    EXPECT_EQ(world.settingsOpenings(), 1);
    EXPECT_EQ(model.permissionNote(), QStringLiteral("等待超级键授权；也可直接使用普通快捷键。"));

    // Pressed again while waiting, it asks again.
    model.primaryAction();
    EXPECT_EQ(world.prompts(), 2);
    EXPECT_EQ(world.settingsOpenings(), 2);

    // The spy starts only now, so it leaves out the changes made while the wait was being set up.
    QSignalSpy finished(world.store.get(), &Store::configChanged);
    QElapsedTimer clock;
    world.setTrusted(true);
    clock.start();
    // No signal is sent and no method is called after the trust changes, so the model must notice
    // it by itself while the event loop runs, and within a second.
    ASSERT_TRUE(waitUntil([&] { return world.store->config().hasCompletedOnboarding; }));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(world.store->config().hyperKey.enabled);
    EXPECT_FALSE(model.requestedPermission());
    // The count is kept as a baseline instead of being expected to be one, so the test does not
    // depend on how many signals a single finish emits.
    const qsizetype changes = finished.count();
    // Emitting the signal by hand runs the model's handler without a real change of focus.
    // Together with checkPermission() it tries both other ways to finish, and neither may do so
    // again after the wait has ended.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    model.checkPermission();
    // Lets queued work run, so that a late second finish would still be counted.
    processPendingEvents();
    EXPECT_EQ(finished.count(), changes) << "finished exactly once";
    EXPECT_FALSE(QFile::exists(world.draftPath())) << "the store removes the draft";
}

TEST(FirstRunModel, BecomingActiveRechecksButMovingAwayCancelsTheWait) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    auto view = world.showView();
    FirstRunModel& model = view->model();

    // Trust that arrives without a request changes the button's title but must not finish the
    // guide on the user's behalf.
    world.setTrusted(true);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(model.permissionGranted()) << "the trust is read again";
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding) << "nothing was requested";
    EXPECT_EQ(model.primaryTitle(), QStringLiteral("开启并开始使用"));

    world.setTrusted(false);
    // The model has to read the withdrawn trust first; otherwise the button below would finish the
    // guide instead of starting a wait.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    model.primaryAction();
    ASSERT_TRUE(model.requestedPermission());
    // Leaving the permission page drops the request, so trust that arrives later finds nothing
    // waiting and the guide stays unfinished.
    model.navigate(-1);
    EXPECT_FALSE(model.requestedPermission());
    world.setTrusted(true);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding);

    // On the last step again, becoming active finishes a renewed wait.
    model.navigate(1);
    // The model last saw the trust as granted, so it is withdrawn and read again to make the
    // button start a new wait.
    world.setTrusted(false);
    model.checkPermission();
    model.primaryAction();
    world.setTrusted(true);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // Checked without waiting for the event loop: the handler for becoming active finishes within
    // the signal itself.
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);
}

TEST(FirstRunModel, ErrorLinesFollowTheStoreAndLeadBackToTheChord) {
    for (const FirstRunInput input : FirstRunInput::allCases()) {
        SCOPED_TRACE(input.rawValue().toStdString());
        FirstRunWorld world;
        world.store->saveFirstRunDraft(FirstRunWorld::draftWith(FirstRunStep::permission, input));
        auto view = world.showView();
        FirstRunModel& model = view->model();
        EXPECT_FALSE(model.errorText());
        // A general error has a text but no button. The button appears once the store also reports
        // an issue with the chord, as there is then something to edit.
        world.store->setFirstRunError(QStringLiteral("坏了"));
        EXPECT_EQ(model.errorText(), QStringLiteral("坏了"));
        EXPECT_FALSE(model.errorButtonTitle()) << "only for a chord that could not be registered";
        world.store->setShortcutIssue(QStringLiteral("占用"));
        // With the hyper key the chord is just a fallback, and the title says so; with the
        // ordinary input it is the main way to open the wheel.
        EXPECT_EQ(model.errorButtonTitle(), input == FirstRunInput::superKey
                                                ? QStringLiteral("修改备用快捷键")
                                                : QStringLiteral("修改呼出快捷键"));
        model.editShortcutAfterError();
        EXPECT_EQ(model.draft().step, FirstRunStep::keyboard);
        EXPECT_EQ(model.editingFallbackShortcut(), input == FirstRunInput::superKey);

        // The error and the chord issue are still set in the store, so their absence here comes
        // from the review mode and not from a clean state.
        auto review = world.makeView(true);
        EXPECT_FALSE(review->model().errorText()) << "the review shows no error";
        EXPECT_FALSE(review->model().errorButtonTitle());
    }
}

TEST(FirstRunModel, SourceChoiceReadsAndWritesTheDraft) {
    FirstRunWorld world;
    auto view = world.makeView();
    FirstRunModel& model = view->model();
    // A preset is identified by its key code written as text: 57 is Caps Lock and 61, used below,
    // is the right Option key.
    EXPECT_EQ(model.sourceChoice(), QStringLiteral("57"));
    EXPECT_FALSE(model.showsCustomSource());

    model.setSourceChoice(QStringLiteral("custom"));
    EXPECT_EQ(model.sourceChoice(), QStringLiteral("custom"));
    EXPECT_TRUE(model.showsCustomSource());
    // Choosing the custom entry changes what the page offers but not the draft; the source changes
    // only when a key is recorded.
    EXPECT_EQ(model.draft().hyperKey.source, HyperKeySource::capsLock()) << "custom keeps the source";
    model.recordSource(HyperKeySource::f18());
    // F18 matches a preset, yet the choice does not jump to it, because the custom entry stays
    // chosen until another one is picked.
    EXPECT_EQ(model.sourceChoice(), QStringLiteral("custom")) << "a recorded preset stays custom";

    model.setSourceChoice(QStringLiteral("61"));
    EXPECT_EQ(model.draft().hyperKey.source, HyperKeySource::rightOption());
    EXPECT_EQ(model.sourceChoice(), QStringLiteral("61"));
    EXPECT_FALSE(model.showsCustomSource());

    // A preset's code under another label counts as custom.
    model.recordSource({57, QStringLiteral("Caps")});
    // Picking 61 cleared the custom entry, so this result comes from comparing the source itself:
    // code 57 matches Caps Lock, but the label "Caps" does not.
    EXPECT_EQ(model.sourceChoice(), QStringLiteral("custom"));
    EXPECT_TRUE(model.showsCustomSource());
}

// The trigger decides the shape of the sentence and the source fills in the key's name. The right
// Command source reads as 右 Super here.
TEST(FirstRunModel, TriggerNotesNameTheSourceByThisDesktopsNames) {
    struct Case {
        HyperKeySource source;
        HyperWheelTrigger trigger;
        QString note;
    };
    const Case cases[] = {
        {HyperKeySource::capsLock(), HyperWheelTrigger::key,
         QStringLiteral("按住 Caps Lock 呼出，用鼠标或方向键选择，松开执行。")},
        {HyperKeySource::f18(), HyperWheelTrigger::keyAndSpace,
         QStringLiteral("按住 F18，再按一下空格呼出；选择后松开超级键执行。")},
        {HyperKeySource::rightCommand(), HyperWheelTrigger::key,
         QStringLiteral("按住 右 Super 呼出，用鼠标或方向键选择，松开执行。")},
    };
    FirstRunWorld world;
    auto view = world.makeView();
    FirstRunModel& model = view->model();
    // One model serves every case, so each note must follow the current draft rather than the
    // state at construction.
    for (const Case& c : cases) {
        model.recordSource(c.source);
        model.setWheelTrigger(c.trigger);
        EXPECT_EQ(model.triggerNote(), c.note);
    }
    model.recordSource(HyperKeySource::capsLock());
    model.setWheelTrigger(HyperWheelTrigger::keyAndSpace);
    model.setInput(FirstRunInput::superKey);
    // The short form joins the same two parts, and the space appears because the trigger needs it.
    EXPECT_EQ(model.keySummary(), QStringLiteral("Caps Lock + 空格"));
}

TEST(FirstRunModel, ShortcutChoiceReadsAndWritesTheDraft) {
    FirstRunWorld world;
    auto view = world.makeView();
    FirstRunModel& model = view->model();
    // Counts saved drafts, which shows below how many separate changes one choice makes.
    QSignalSpy saves(world.store.get(), &Store::firstRunDraftChanged);
    ASSERT_EQ(model.draft().input, FirstRunInput::superKey);
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("controlOptionCommandSpace"));
    EXPECT_TRUE(model.offersNoShortcut()) << "the fallback chord may be switched off";
    EXPECT_FALSE(model.showsCustomShortcut());

    const KeyChord chord = model.draft().shortcut;
    // "none" is not a chord but the flag being off. Keeping the chord means there is something to
    // return to when the flag goes on again.
    model.setShortcutChoice(QStringLiteral("none"));
    EXPECT_FALSE(model.draft().shortcutEnabled);
    EXPECT_EQ(model.draft().shortcut, chord) << "the chord is kept";
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("none"));
    EXPECT_EQ(model.noShortcutNote(),
              QStringLiteral("未设置备用快捷键，仅使用超级键呼出轮盘。暂不开启超级键时会使用普通快捷键。"));

    // Leaving "none" for a preset makes two changes, the flag and then the chord, and each is
    // saved by itself. Anything listening to the store therefore sees a moment with the old chord
    // switched on.
    const qsizetype before = saves.count();
    model.setShortcutChoice(QStringLiteral("controlShift"));
    EXPECT_EQ(saves.count(), before + 2) << "the flag, then the chord";
    EXPECT_TRUE(model.draft().shortcutEnabled);
    EXPECT_EQ(model.draft().shortcut, Shortcut(Shortcut::controlShift).chord());
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("controlShift"));

    model.setShortcutChoice(QStringLiteral("custom"));
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("custom"));
    EXPECT_TRUE(model.showsCustomShortcut());
    // This chord equals a preset, but the custom entry stays chosen, just as with a recorded
    // source.
    model.recordShortcut(Shortcut(Shortcut::controlOptionCommandSpace).chord());
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("custom")) << "while the custom entry is chosen";

    // A Space labelled otherwise never matches the preset.
    KeyChord relabelled = Shortcut(Shortcut::controlOptionCommandSpace).chord();
    relabelled.key->label = QStringLiteral("空格键");
    // Picking a preset first clears the custom entry, so "custom" below can only come from the
    // relabelled key failing to match.
    model.setShortcutChoice(QStringLiteral("optionCommand"));
    model.recordShortcut(relabelled);
    EXPECT_EQ(model.shortcutChoice(), QStringLiteral("custom"));
    EXPECT_TRUE(model.showsCustomShortcut());

    // The switched-on main chord cannot be switched off; choosing it is a second change that switches it on.
    model.setShortcutChoice(QStringLiteral("none"));
    const qsizetype beforeInput = saves.count();
    // Saves the new input, then the chord switched on, hence two more saves. An ordinary chord
    // that is off would leave the user with no way to open the wheel.
    model.setInput(FirstRunInput::standardShortcut);
    EXPECT_EQ(saves.count(), beforeInput + 2);
    EXPECT_TRUE(model.draft().shortcutEnabled);
    EXPECT_FALSE(model.offersNoShortcut());
    model.setInput(FirstRunInput::superKey);
    // Switching the input back does not undo the flag, so the earlier "none" is not restored.
    EXPECT_TRUE(model.draft().shortcutEnabled) << "back to the hyper key, it stays on";
}

TEST(FirstRunModel, AnOrdinaryChordSwitchedOffIsSwitchedOnInTheGuideButNotInTheReview) {
    FirstRunWorld world(ColorScheme::light, ordinaryChordSwitchedOff());
    {
        // The same configuration is read first by a review and then by a guide, so the mode alone
        // explains the different results.
        auto review = world.makeView(true);
        EXPECT_FALSE(review->model().draft().shortcutEnabled) << "the review shows the settings as they are";
        EXPECT_EQ(review->model().shortcutChoice(), QStringLiteral("none"));
        EXPECT_TRUE(review->model().offersNoShortcut());
    }
    auto guide = world.makeView();
    EXPECT_EQ(guide->model().draft().input, FirstRunInput::standardShortcut);
    EXPECT_TRUE(guide->model().draft().shortcutEnabled);
    EXPECT_FALSE(guide->model().offersNoShortcut());
    // The correction is made in the model's draft alone; the file is first written when something
    // is changed in the guide.
    EXPECT_FALSE(QFile::exists(world.draftPath())) << "starting saves nothing";

    // A draft saved with the chord off starts switched on as well.
    FirstRunDraft saved = FirstRunWorld::draftWith(FirstRunStep::keyboard, FirstRunInput::standardShortcut);
    saved.shortcutEnabled = false;
    // The second way into the same state: the chord is off in a resumed draft this time, not in
    // the configuration. The flag is corrected while the saved step is kept.
    world.store->saveFirstRunDraft(saved);
    auto resumed = world.makeView();
    EXPECT_TRUE(resumed->model().draft().shortcutEnabled);
    EXPECT_EQ(resumed->model().draft().step, FirstRunStep::keyboard);
}

TEST(FirstRunModel, PermissionPageLinks) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    {
        auto view = world.showView();
        FirstRunModel& model = view->model();
        // Switching the chord off first shows that customizeWheelShortcut() turns it on again and
        // does not merely find it on.
        model.setShortcutChoice(QStringLiteral("none"));
        model.primaryAction();
        ASSERT_TRUE(model.requestedPermission());
        // One link does several things: it ends the wait, returns to the keyboard page, changes
        // the input to the ordinary chord and opens its custom entry. The draft must also be saved
        // in that final state.
        model.customizeWheelShortcut();
        EXPECT_FALSE(model.requestedPermission());
        EXPECT_EQ(model.draft().step, FirstRunStep::keyboard);
        EXPECT_EQ(model.draft().input, FirstRunInput::standardShortcut);
        EXPECT_TRUE(model.draft().shortcutEnabled);
        EXPECT_TRUE(model.customShortcut());
        EXPECT_EQ(world.store->firstRunDraft(), model.draft());
    }
    // The link above left the draft on the keyboard step with the ordinary chord, so the starting
    // point is saved anew for a fresh view.
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    auto view = world.showView();
    view->model().setUpApplicationShortcuts();
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);
    // The draft asked for the hyper key, but this link finishes without it, so no permission is
    // needed to go on.
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_EQ(world.applicationShortcutsShown, 1);

    // Once finished, finishing again fails: the message shows and nothing opens.
    view->model().setUpApplicationShortcuts();
    // The counter stays at one because the page opens only after a successful finish; the failure
    // shows up as the error text instead.
    EXPECT_EQ(world.applicationShortcutsShown, 1);
    EXPECT_TRUE(view->model().errorText());
}

TEST(FirstRunModel, TheListNameFollowsTheSystemVersion) {
    for (const auto& [version, name] : {std::pair{"26.4.0", QStringLiteral("辅助功能")},
                                        std::pair{"27.0.0", QStringLiteral("设备控制和数据访问")}}) {
        // The variable overrides the system version and must be read on every call, since both
        // versions are tried in one process.
        qputenv("CORVELLE_SYSTEM_VERSION", version);
        EXPECT_EQ(FirstRunModel::permissionListName(), name) << version;
    }
    // The environment belongs to the whole process, so the override would otherwise leak into
    // later tests.
    qunsetenv("CORVELLE_SYSTEM_VERSION");
}

} // namespace corvelle::test

namespace corvelle::test {

namespace {

// A system without a list of the permission to open.
class TrustWithoutSettings final : public AccessibilityTrust {
public:
    bool isTrusted() override { return false; }
    bool requestTrust() override {
        // Counted so a test can tell that the system was asked, although the answer is always no.
        ++requests;
        return false;
    }
    bool isSecureInputEnabled() override { return false; }
    // Returning false reports that no settings list was opened, which makes the guide fall back to
    // its own explanation.
    bool openSettings() override { return false; }

    int requests = 0;
};

} // namespace

TEST(FirstRunModel, WithoutASettingsListTheGuideExplainsThePermissionItself) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    TrustWithoutSettings trust;
    int explanations = 0;
    // Built directly, without a view, to observe the callback alone. The trust and the counter are
    // declared first so that they outlive the model.
    FirstRunModel model(*world.store, trust, *world.platform().workspace, false,
                        {.explainPermission = [&] { ++explanations; }});
    model.primaryAction();
    EXPECT_EQ(trust.requests, 1);
    EXPECT_EQ(explanations, 1);
    // The explanation replaces the settings list, not the wait: trust granted later can still
    // finish the guide.
    EXPECT_TRUE(model.requestedPermission());

    // The guide's own explanation is a notice over it.
    std::unique_ptr<AccessibilityTrust> platformTrust =
        std::exchange(world.platform().accessibilityTrust, std::make_unique<TrustWithoutSettings>());
    {
        // The view is made after the platform's trust has been swapped, so its model works with
        // the one that opens no settings.
        auto view = world.showView();
        // Return presses the primary button, which here leads to the notice.
        QTest::keyClick(view.get(), Qt::Key_Return);
        auto* notice = view->findChild<NoticeSheet*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        // The notice is closed before the block ends and takes the view with it.
        notice->done(0);
    }
    // The original is put back only after the block has destroyed the view, because this
    // assignment deletes the trust that the view was built with.
    world.platform().accessibilityTrust = std::move(platformTrust);
}

} // namespace corvelle::test
