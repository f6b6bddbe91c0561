/*
 * Drives the settings views for the activation delay, the centre's cancel region and the
 * cancellation key against a Store in a simulated environment. Two directions are checked: a
 * configuration set from outside must reach the widgets without being written back, and a key,
 * click or recording must reach the store as a change of the field concerned. Counting
 * configChanged is how a superfluous write is found. The views take the store by reference, so a
 * test declares its world first and the world outlives them.
 */
#include "EventLoopWait.h"
#include "KeyPrinters.h"
#include "QtPrinters.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorderControl.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsSlider.h"
#include "store/StoreWorld.h"
#include "wheel/WheelActivationDelaySettingsView.h"
#include "wheel/WheelCancellationSettingsView.h"
#include "wheel/WheelCenterCancellationSettingsView.h"
#include "wheel/WheelSettingSlider.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace corvelle {
namespace {

struct BehaviourWorld {
    BehaviourWorld() {
        // The answer is set before the store is made, and the pending events are run afterwards,
        // so that work queued by the construction does not mix with what a test counts.
        world.recent.answerAtOnce({});
        store = world.makeStore();
        test::processPendingEvents();
    }
    // Stands for a change from elsewhere: it edits a copy of the current configuration and hands
    // that to the store, so untouched fields keep their values.
    Configuration change(const std::function<void(Configuration&)>& edit) {
        Configuration updated = store->config();
        edit(updated);
        store->setConfig(updated);
        return updated;
    }

    // The order of these members matters: the store is made from the world and, declared last, is
    // destroyed before it.
    test::EnvironmentScope environment{ColorScheme::light};
    test::StoreWorld world;
    std::unique_ptr<Store> store;
};

TEST(WheelBehaviourSettings, TheSlidersWriteOnlyWhatTheUserDoes) {
    BehaviourWorld w;
    WheelActivationDelaySettingsView delay(*w.store);
    WheelCenterCancellationSettingsView centre(*w.store);
    delay.resize(420, delay.sizeHint().height());
    centre.resize(420, centre.sizeHint().height());
    ASSERT_TRUE(test::showActive(delay));
    centre.show();
    EXPECT_EQ(delay.slider()->valueLabel()->text(), QStringLiteral("0.18 秒"));
    EXPECT_EQ(centre.slider()->valueLabel()->text(), QStringLiteral("小 → 大"));

    // Changes made elsewhere move the sliders without writing back.
    QSignalSpy published(w.store.get(), &Store::configChanged);
    // Two fields change in a single call, one for each view. The count of 1 below therefore shows
    // that neither slider answered its own movement with another write.
    w.change([](Configuration& c) {
        c.activationDelay = 0.3;
        c.deadZone = 50;
    });
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(delay.slider()->valueLabel()->text(), QStringLiteral("0.30 秒"));
    EXPECT_NEAR(delay.slider()->slider()->currentValue(), 0.3, 1e-3);
    EXPECT_NEAR(centre.slider()->slider()->currentValue(), 50, 1e-3);

    // Keys, one field each, unvalidated: the slider's range is the bound.
    const Configuration before = w.store->config();
    QTest::keyClick(delay.slider()->slider(), Qt::Key_End);
    // Comparing the whole configuration, not just the delay, shows that the key left the dead zone
    // of 50 and the other fields alone.
    Configuration expected = before;
    expected.activationDelay = 0.6;
    EXPECT_EQ(w.store->config(), expected);
    EXPECT_EQ(delay.slider()->valueLabel()->text(), QStringLiteral("0.60 秒"));
    QTest::keyClick(delay.slider()->slider(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(w.store->config().activationDelay, 0.08);
    EXPECT_EQ(delay.slider()->valueLabel()->text(), QStringLiteral("0.08 秒"));
    // The slider already stands at 0.08, so this second Home changes nothing. The count of 3 is
    // made up of the outside change, End and the first Home.
    QTest::keyClick(delay.slider()->slider(), Qt::Key_Home);
    EXPECT_EQ(published.count(), 3) << "a key at the end of the range writes nothing";

    // A click on the track takes the knob there; a drag carries on.
    SettingsSlider* track = centre.slider()->slider();
    // The press alone must write the value, before any release. Two pixels from the right edge
    // already counts as the end of the range, 80.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() - 2, track->height() / 2));
    EXPECT_DOUBLE_EQ(w.store->config().deadZone, 80);
    // The same press continues as a drag to the left end, where the value is 20.
    QTest::mouseMove(track, QPoint(9, track->height() / 2));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(9, track->height() / 2));
    EXPECT_DOUBLE_EQ(w.store->config().deadZone, 20);
    EXPECT_EQ(centre.slider()->valueLabel()->text(), QStringLiteral("小 → 大"));
}

TEST(WheelBehaviourSettings, TheModeShowsTheKeyRowOrTheExample) {
    BehaviourWorld w;
    WheelCancellationSettingsView view(*w.store, w.world.hyper.platform.keyboardLayout);
    view.resize(520, 240);
    ASSERT_TRUE(test::showActive(view));
    EXPECT_TRUE(view.keyRow()->isVisible());
    EXPECT_FALSE(view.exampleCaption()->isVisible());
    EXPECT_EQ(view.recorder()->accessibleName(), QStringLiteral("设置关闭轮盘且不执行操作的按键：."));
    // A widget's width is a whole number, so the text width for the key is rounded up.
    EXPECT_EQ(view.recorder()->width(),
              static_cast<int>(std::ceil(ShortcutRecorderControl::singleKeyWidth(QStringLiteral(".")))));
    // Space belongs to the chord that calls the wheel, so it may not also be the key that cancels
    // it.
    EXPECT_EQ(view.recorderInputs().forbiddenKeyCode, KeyCode::space);

    auto* opposite =
        test::findByAccessibleName<QAbstractButton>(view.modeControl(), QStringLiteral("反向方向键"));
    ASSERT_NE(opposite, nullptr);
    const Configuration before = w.store->config();
    QTest::mouseClick(opposite, Qt::LeftButton);
    Configuration expected = before;
    expected.cancellationMode = CancellationMode::oppositeDirection;
    // Switching the mode must leave the rest alone, the recorded cancel key included, so that
    // switching back finds it again.
    EXPECT_EQ(w.store->config(), expected);
    EXPECT_FALSE(view.keyRow()->isVisible());
    EXPECT_TRUE(view.exampleCaption()->isVisible());
    EXPECT_EQ(view.exampleCaption()->text(),
              QStringLiteral("例如先选上，再按 ↓ 放弃选择；斜角则按相反的两个方向键。"));

    // The chord switched off, or a chord of modifiers alone, forbids nothing.
    w.change([](Configuration& c) { c.activationShortcutEnabled = false; });
    EXPECT_EQ(view.recorderInputs().forbiddenKeyCode, std::nullopt);
    // The chord is switched on again here, so that the missing key is the one reason left for
    // forbidding nothing.
    w.change([](Configuration& c) {
        c.activationShortcutEnabled = true;
        c.customShortcut = KeyChord{ShortcutModifiers::control() | ShortcutModifiers::shift(), std::nullopt};
    });
    EXPECT_EQ(view.recorderInputs().forbiddenKeyCode, std::nullopt);
}

TEST(WheelBehaviourSettings, RecordingTheCancelKeyRefusesTheChordsKeyAndPublishesTwice) {
    BehaviourWorld w;
    WheelCancellationSettingsView view(*w.store, w.world.hyper.platform.keyboardLayout);
    view.resize(520, 240);
    ASSERT_TRUE(test::showActive(view));
    QSignalSpy published(w.store.get(), &Store::configChanged);
    std::vector<Configuration> configurations;
    // The spy counts the signals; this list keeps the configuration the store held at each of
    // them, which is needed to tell the raw record from the validated one.
    QObject::connect(w.store.get(), &Store::configChanged, &view,
                     [&] { configurations.push_back(w.store->config()); });
    QWidget target;
    test::SimulatedKeyboard keyboard(&target);

    QTest::mouseClick(view.recorder(), Qt::LeftButton);
    ASSERT_TRUE(view.recorder()->recording());
    EXPECT_EQ(w.store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    // A refused key does not end the recording: the recorder shows the reason and waits for
    // another key, and nothing is published.
    keyboard.press(KeyCode::space, QStringLiteral(" "));
    keyboard.release(KeyCode::space);
    EXPECT_TRUE(view.recorder()->recording()) << "Space calls the wheel";
    EXPECT_EQ(view.recorder()->text(), QStringLiteral("请与呼出按键区分"));
    EXPECT_EQ(published.count(), 0);

    keyboard.press(KeyCode::semicolon, QStringLiteral(";"));
    keyboard.release(KeyCode::semicolon);
    // Queued work has to run before the end of the recording and the second publication are
    // checked.
    test::processPendingEvents();
    EXPECT_FALSE(view.recorder()->recording());
    EXPECT_EQ(w.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    // The entries are read by index next, so a wrong count must stop the test here.
    ASSERT_EQ(configurations.size(), 2u);
    EXPECT_EQ(configurations[0].cancelKey, (KeyInput{KeyCode::semicolon, QStringLiteral(";")})) << "raw";
    EXPECT_EQ(configurations[1], configurations[0].validated()) << "then validated";
    EXPECT_EQ(view.recorder()->accessibleName(), QStringLiteral("设置关闭轮盘且不执行操作的按键：;"));

    // Esc abandons a recording without a record, and the mode returns to none.
    QTest::mouseClick(view.recorder(), Qt::LeftButton);
    keyboard.press(KeyCode::escape);
    keyboard.release(KeyCode::escape);
    test::processPendingEvents();
    EXPECT_EQ(configurations.size(), 2u);
    EXPECT_EQ(w.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
}

} // namespace
} // namespace corvelle
