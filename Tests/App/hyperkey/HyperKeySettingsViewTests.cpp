/*
 * Puts the hyper-key settings widgets on a store and controller from a simulated world and checks
 * that what they show and what the store holds stay in step. Tests change the configuration
 * through the store and the permission through the simulated trust state, then run the controller
 * and read the widgets back. Clicks go the other way, from widget to store. Views are mostly built
 * before the change under test, so they have to follow it while alive instead of reading it once
 * at construction. The last test works without a store and compares a pixel of a rendered card
 * with a computed colour.
 */
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "hyperkey/HyperKeySettingsView.h"
#include "hyperkey/HyperKeyShortcutUsageView.h"
#include "hyperkey/HyperKeyUsageHelpView.h"
#include "hyperkey/OriginalKeyTapSettingsView.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/KeyCode.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsToggle.h"
#include "store/StoreWorld.h"

#include <QComboBox>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

class HyperKeySettingsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = world.makeStore();
        controller = world.hyperKey;
    }

    // The controller as the wheel controller keeps it: configured from the store, allowed to run.
    void runController() { controller->configure(store->config().hyperKey, true, false, false); }

    // Writing the simulated trust state is followed by maintain(), so that the controller looks at
    // the permission within this call and a test can check the outcome on its next line, without
    // waiting for a timer.
    void setTrusted(bool trusted) {
        SimulatedAccessibilityTrust::setTrusted(world.hyper.state(), trusted);
        controller->maintain();
    }

    // Edits a copy of the whole configuration and hands it back through setConfig(), so settings
    // outside the hyper key keep their values and the change takes the store's normal path to the
    // view.
    void setHyperKey(const std::function<void(HyperKeyConfiguration&)>& change) {
        Configuration updated = store->config();
        change(updated.hyperKey);
        store->setConfig(updated);
    }

    // The caller owns the view. Held in a test body it is destroyed before the fixture's members,
    // so the store, controller and platform it was built on outlive it.
    std::unique_ptr<HyperKeySettingsView> makeView() {
        auto view = std::make_unique<HyperKeySettingsView>(*store, *controller,
                                                           *world.hyper.platform.accessibilityTrust,
                                                           world.hyper.platform.keyboardLayout);
        view->resize(560, view->sizeHint().height());
        return view;
    }

    // The height may depend on the width, so it is taken only after the view is shown and its
    // layout activated at that state. The second round of events lets the resize to 560 wide take
    // effect before the picture is taken.
    void render(HyperKeySettingsView& view, const QString& name) {
        view.show();
        QCoreApplication::processEvents();
        view.layout()->activate();
        view.resize(560, view.hasHeightForWidth() ? view.heightForWidth(560) : view.sizeHint().height());
        QCoreApplication::processEvents();
        test::saveRender(test::renderOnBackground(&view), name);
    }

    // Members are destroyed in reverse order: the store goes before the world that made it, and
    // the light colour scheme is in place before either exists and until both are gone.
    test::EnvironmentScope scope{ColorScheme::light};
    test::StoreWorld world;
    std::unique_ptr<Store> store;
    HyperKeyController* controller = nullptr;
};

} // namespace

TEST_F(HyperKeySettingsViewTest, TheSwitchMirrorsTheRunningKeyAndGoesThroughTheStore) {
    const auto view = makeView();
    ASSERT_TRUE(store->config().hyperKey.enabled);
    EXPECT_FALSE(view->enableToggle()->isChecked()) << "configured on, but the controller is not running";

    // The view was built while the controller was idle, so the switch has to react to the
    // controller's state change to pass the next checks.
    runController();
    ASSERT_TRUE(controller->isActive());
    EXPECT_TRUE(view->enableToggle()->isChecked());

    // There is no second runController() here: the click alone must write the setting and bring
    // the switch back to off.
    QTest::mouseClick(view->enableToggle(), Qt::LeftButton);
    EXPECT_FALSE(store->config().hyperKey.enabled);
    EXPECT_FALSE(view->enableToggle()->isChecked());

    // Without the permission the store keeps the key off and asks for it; the switch stays off.
    setTrusted(false);
    QTest::mouseClick(view->enableToggle(), Qt::LeftButton);
    EXPECT_FALSE(store->config().hyperKey.enabled);
    EXPECT_TRUE(store->showingHyperKeyAuthorization());
    EXPECT_FALSE(view->enableToggle()->isChecked());

    // With the permission back, the same click is expected to go through: the key is stored as on
    // and the request for authorization is withdrawn.
    setTrusted(true);
    QTest::mouseClick(view->enableToggle(), Qt::LeftButton);
    EXPECT_TRUE(store->config().hyperKey.enabled);
    EXPECT_FALSE(store->showingHyperKeyAuthorization());
}

TEST_F(HyperKeySettingsViewTest, ShowsOneShapeForOffWaitingForPermissionAndPermitted) {
    const auto view = makeView();
    // isVisible() is false for a child of a window that is not shown, so without this the checks
    // for hidden controls would pass whatever the view did.
    view->show();
    // Both buttons are looked up once and used through all three states, so the view has to hide
    // and show the same widgets; rebuilding them would leave these pointers dangling.
    auto* authorize = test::findByAccessibleName(view.get(), QStringLiteral("授权超级键…"));
    auto* recheckKey = test::findByAccessibleName(view.get(), QStringLiteral("重新检查超级键"));
    ASSERT_NE(authorize, nullptr);
    ASSERT_NE(recheckKey, nullptr);

    setHyperKey([](HyperKeyConfiguration& hyperKey) { hyperKey.enabled = false; });
    EXPECT_FALSE(authorize->isVisible());
    EXPECT_FALSE(view->sourcePicker()->isVisible());
    render(*view, QStringLiteral("hyper-key-settings-off"));

    setHyperKey([](HyperKeyConfiguration& hyperKey) {
        hyperKey.enabled = true;
        hyperKey.source = HyperKeySource::rightOption();
    });
    // The permission is taken away before the controller is configured, so it comes up waiting.
    // The source is then expected as plain text under its label, with the picker hidden.
    setTrusted(false);
    runController();
    ASSERT_TRUE(controller->needsPermission());
    EXPECT_TRUE(authorize->isVisible());
    EXPECT_FALSE(view->sourcePicker()->isVisible());
    EXPECT_NE(test::findByAccessibleName(view.get(), QStringLiteral("右 Alt")), nullptr);
    render(*view, QStringLiteral("hyper-key-settings-permission"));

    setTrusted(true);
    ASSERT_FALSE(controller->needsPermission());
    EXPECT_FALSE(authorize->isVisible());
    EXPECT_TRUE(view->sourcePicker()->isVisible());
    // Regaining the permission may or may not have started the key already, so the recheck button
    // is only required to be the opposite of isActive(). After recheck() the key must be running
    // and the button gone.
    EXPECT_EQ(recheckKey->isVisible(), !controller->isActive());
    controller->recheck();
    ASSERT_TRUE(controller->isActive());
    EXPECT_FALSE(recheckKey->isVisible());
    render(*view, QStringLiteral("hyper-key-settings-running"));
}

TEST_F(HyperKeySettingsViewTest, SourceChoiceSelectsPresetsAndKeepsCustomSources) {
    struct Case {
        const char* name;
        HyperKeySource configured;
        // Chosen in the picker (or written when no entry has it); none: read only.
        std::optional<QString> chosen;
        HyperKeySource expectedSource;
        // The decimal key code when the source is a preset, otherwise "custom".
        QString expectedChoice;
        // Whether the row for recording a key is on show; in the table it goes together with the
        // choice "custom".
        bool recorderRow;
    };
    const HyperKeySource f13Source{KeyCode::f13, QStringLiteral("F13")};
    // A source counts as a preset only if code and label both match: the right Command code with
    // the preset's label reads as that code, while the same code labelled "R⌘" reads as "custom".
    // The cases share one view and store, so their order matters: the case after "choosing custom
    // keeps the source" starts with the recorder row still open and checks that it closes.
    const Case cases[] = {
        {"a preset reads as its code", HyperKeySource::capsLock(), std::nullopt, HyperKeySource::capsLock(),
         QString::number(KeyCode::capsLock), false},
        {"choosing a preset's code", HyperKeySource::capsLock(), QString::number(KeyCode::rightCommand),
         HyperKeySource::rightCommand(), QString::number(KeyCode::rightCommand), false},
        {"choosing custom keeps the source", HyperKeySource::rightOption(), QStringLiteral("custom"),
         HyperKeySource::rightOption(), QStringLiteral("custom"), true},
        {"a preset after custom hides the recorder", HyperKeySource::capsLock(),
         QString::number(KeyCode::f19), HyperKeySource::f19(), QString::number(KeyCode::f19), false},
        {"a recorded key", f13Source, std::nullopt, f13Source, QStringLiteral("custom"), true},
        {"a custom source equal to a preset",
         {KeyCode::rightCommand, HyperKeySource::rightCommand().label},
         std::nullopt,
         HyperKeySource::rightCommand(),
         QString::number(KeyCode::rightCommand),
         false},
        {"a preset's code with another label",
         {KeyCode::rightCommand, QStringLiteral("R⌘")},
         std::nullopt,
         {KeyCode::rightCommand, QStringLiteral("R⌘")},
         QStringLiteral("custom"),
         true},
        {"a value of no entry changes nothing", HyperKeySource::rightControl(), QStringLiteral("999"),
         HyperKeySource::rightControl(), QString::number(KeyCode::rightControl), false},
    };
    const auto view = makeView();
    view->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHyperKey([&c](HyperKeyConfiguration& hyperKey) { hyperKey.source = c.configured; });
        if (c.chosen) {
            // findData() answers -1 for a value without an entry, such as "999"; that case goes
            // straight to setSourceChoice() and must leave source and choice as they were.
            const int index = view->sourcePicker()->findData(*c.chosen);
            if (index >= 0) {
                // Qt emits activated() for a user's choice but not when code sets the current
                // index, so the signal is raised by hand to take the same path as a real
                // selection.
                Q_EMIT view->sourcePicker()->activated(index);
            } else {
                view->setSourceChoice(*c.chosen);
            }
        }
        // The stored source, the view's own choice and the picker's current entry are compared
        // separately, since one could be updated while another goes stale.
        EXPECT_EQ(store->config().hyperKey.source, c.expectedSource);
        EXPECT_EQ(view->sourceChoice(), c.expectedChoice);
        EXPECT_EQ(view->sourcePicker()->currentData().toString(), c.expectedChoice);
        EXPECT_EQ(view->sourceRecorder()->isVisible(), c.recorderRow);
    }
}

TEST_F(HyperKeySettingsViewTest, RecordingACustomKeyStoresItAndLocksTheOtherChoices) {
    // A fixed US keymap makes the recorded label independent of the keyboard layout of the machine
    // that runs the test.
    std::optional<XkbKeyCharacters> us = XkbKeyCharacters::fromNames(QStringLiteral("us"));
    ASSERT_TRUE(us);
    runController();
    const auto view = makeView();
    view->show();
    view->sourceRecorder()->setKeyboardLayout(std::make_shared<XkbKeyboardLayout>(std::move(*us)));
    Q_EMIT view->sourcePicker()->activated(view->sourcePicker()->findData(QStringLiteral("custom")));
    ASSERT_TRUE(view->sourceRecorder()->isVisible());
    // Choosing custom only opens the recorder. Until a key is recorded, the stored source stays
    // Caps Lock.
    EXPECT_EQ(store->config().hyperKey.source, HyperKeySource::capsLock());

    // The help view belongs to the settings view through its Qt parent and is deleted with it. It
    // shares just the store with the recorder, so its locking has to come from the store's
    // recording mode.
    auto* help = new HyperKeyUsageHelpView(*store, view.get());
    view->sourceRecorder()->click();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    EXPECT_FALSE(view->usageDisclosure()->header()->isEnabled());
    EXPECT_FALSE(help->disclosure()->header()->isEnabled());
    EXPECT_FALSE(view->usageView()->isEnabled());
    EXPECT_FALSE(view->triggerControl()->isEnabled());

    // The press is aimed at an unrelated widget, so the recorder has to pick up the key without
    // being its target.
    QWidget target;
    test::SimulatedKeyboard keyboard(&target);
    keyboard.press(KeyCode::f13);
    EXPECT_EQ(store->config().hyperKey.source, (HyperKeySource{KeyCode::f13, QStringLiteral("F13")}));
    // One recorded key ends the session: the mode returns to none, and the controls that were
    // locked by it are usable again.
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    EXPECT_TRUE(view->usageDisclosure()->header()->isEnabled());
    EXPECT_TRUE(help->disclosure()->header()->isEnabled());
    EXPECT_TRUE(view->usageView()->isEnabled());
    EXPECT_EQ(view->sourceRecorder()->text(), QStringLiteral("F13"));
}

TEST_F(HyperKeySettingsViewTest, LeavingInTheMiddleOfARecordingEndsTheRecordingMode) {
    runController();
    auto view = makeView();
    view->show();
    Q_EMIT view->sourcePicker()->activated(view->sourcePicker()->findData(QStringLiteral("custom")));
    view->sourceRecorder()->click();
    ASSERT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    // Destroying the view is the only end this recording gets. If the mode stayed standard, the
    // store would go on reporting a recording that no widget could finish.
    view.reset();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
}

TEST_F(HyperKeySettingsViewTest, TriggerCaptionAndDoubleTapTextFollowTheirSettings) {
    runController();
    const auto view = makeView();
    view->show();
    setHyperKey(
        [](HyperKeyConfiguration& hyperKey) { hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace; });
    // The caption is put together around the label of the current source, Caps Lock here, and its
    // ending changes with wheelTrigger.
    EXPECT_EQ(view->triggerCaption(), QStringLiteral("按住 ") + QStringLiteral("Caps Lock") +
                                          QStringLiteral("，轻按空格呼出轮盘；选择后松开超级键。"));

    QTest::mouseClick(
        test::findByAccessibleName<QAbstractButton>(view->triggerControl(), QStringLiteral("按住即可")),
        Qt::LeftButton);
    EXPECT_EQ(store->config().hyperKey.wheelTrigger, HyperWheelTrigger::key);
    EXPECT_EQ(
        view->triggerCaption(),
        QStringLiteral("按住 ") + QStringLiteral("Caps Lock") +
            QStringLiteral(
                " 呼出轮盘，选择后松开。经常搭配数字等按键使用时，可选“再按一下空格”，减少轮盘误弹出。"));

    ASSERT_TRUE(store->config().hyperKey.doubleTapOriginalKey);
    EXPECT_EQ(view->doubleTapView()->explanation(),
              QStringLiteral("连按两下当前超级键，使用它原本的功能；按住时继续用作超级键。"));
    // The toggle writes doubleTapOriginalKey to the store, and the explanation must switch with
    // it, from how to use the double tap to what turning it off means.
    QTest::mouseClick(view->doubleTapView()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(store->config().hyperKey.doubleTapOriginalKey);
    EXPECT_EQ(view->doubleTapView()->explanation(),
              QStringLiteral("关闭后，连按两下不会触发原功能；停用超级键可恢复原按键的正常使用。"));
}

TEST_F(HyperKeySettingsViewTest, UsageSummaryAndSavedChordNoteFollowTheConfiguration) {
    runController();
    const auto view = makeView();
    view->show();
    EXPECT_EQ(view->usageDisclosure()->summary(), QStringLiteral("常规用法 · 只呼出轮盘无需调整"));
    EXPECT_EQ(view->usageView()->items().size(), 4);

    // The usage list has four entries to begin with; one saved application shortcut with a chord
    // of its own, Command and A, must bring it to five.
    Configuration updated = store->config();
    updated.applicationShortcuts.emplace_back(
        test::applicationItem(QStringLiteral("Files")),
        KeyChord{ShortcutModifiers::command(), KeyInput{KeyCode::a, QStringLiteral("A")}});
    store->setConfig(updated);
    EXPECT_EQ(view->usageView()->items().size(), 5);

    // The disclosure is opened first, so that the card inside it is on show when the click is
    // sent.
    QTest::mouseClick(view->usageDisclosure()->header(), Qt::LeftButton);
    QTest::mouseClick(view->usageView()->extendedCard(), Qt::LeftButton);
    // The extended card stands for includesShift being false: the hyper key then leaves Shift out,
    // and adding Shift by hand gives a second set of shortcuts. The regular card sets it to true.
    EXPECT_FALSE(store->config().hyperKey.includesShift);
    EXPECT_EQ(view->usageDisclosure()->summary(), QStringLiteral("扩展用法 · 搭配 Shift 多一组快捷键"));
    EXPECT_TRUE(view->usageView()->extendedCard()->isSelected());
    EXPECT_FALSE(view->usageView()->regularCard()->isSelected());
    render(*view, QStringLiteral("hyper-key-settings-usage"));

    // The selected card chosen again keeps the choice.
    QTest::mouseClick(view->usageView()->extendedCard(), Qt::LeftButton);
    EXPECT_FALSE(store->config().hyperKey.includesShift);
    EXPECT_TRUE(view->usageView()->extendedCard()->isSelected());
    QTest::mouseClick(view->usageView()->regularCard(), Qt::LeftButton);
    EXPECT_TRUE(store->config().hyperKey.includesShift);
}

TEST_F(HyperKeySettingsViewTest, TheF18HintIsShownOnlyForCapsLock) {
    // One view lives through the whole loop, so its titles have to follow each change of source.
    // Caps Lock expects four titles, the F18 hint among them; the other presets expect three.
    HyperKeyUsageHelpView help(*store);
    for (const HyperKeySource& source : HyperKeySource::presets()) {
        SCOPED_TRACE(source.label.toStdString());
        setHyperKey([&source](HyperKeyConfiguration& hyperKey) { hyperKey.source = source; });
        EXPECT_EQ(help.shownTitles().size(), source.isCapsLock() ? 4 : 3);
        EXPECT_EQ(help.shownTitles().contains(QStringLiteral("还需要使用 F18")), source.isCapsLock());
    }
}

TEST(HyperKeyShortcutUsageView, UnselectedCardsAreNearlyClearInTheDarkAndNearlyWhiteInTheLight) {
    struct Case {
        ColorScheme scheme;
        QColor expected;
    };
    const Case cases[] = {
        {ColorScheme::dark, QColor::fromRgbF(1, 1, 1, 0.025f)},
        {ColorScheme::light, QColor::fromRgbF(1, 1, 1, 0.78f)},
    };
    for (const Case& c : cases) {
        // The colour scheme is set before the view is built and stays in force until after the
        // expected colour has been computed from the same palette.
        const test::EnvironmentScope scope(c.scheme);
        // True selects the regular card, which leaves the extended one unselected for the
        // measurement. Declared before the view, the variable also outlives it.
        bool includesShift = true;
        HyperKeyShortcutUsageView view(Binding<bool>::to(includesShift), true);
        view.resize(460, view.heightForWidth(460));
        view.show();
        QCoreApplication::processEvents();
        const QImage image = test::renderOnBackground(&view);
        test::saveRender(image, c.scheme == ColorScheme::dark ? QStringLiteral("hyper-key-usage-dark")
                                                              : QStringLiteral("hyper-key-usage-light"));
        const QRect card = view.extendedCard()->geometry();
        const QColor background = UiEnvironment::shared().colors().windowBackground;
        // The sample lies 4 pixels below the card's top edge in its middle column. The card's fill
        // is translucent, so the expected value is blended with the window background: white at
        // 0.78 over a channel of 200 gives about 243.
        EXPECT_TRUE(test::near(image.pixelColor(card.center().x(), card.top() + 4),
                               test::composited(background, c.expected)));
    }
}
