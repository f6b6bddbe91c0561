/*
 * Tests how the preferences model and its shortcut card turn the choice of none, a preset or a
 * custom chord into store writes, and how they read that choice back. The tests drive the model
 * directly, the recorder with simulated keys, or the picker through its signal, then compare the
 * store's configuration with what the sheet shows. A listener on configChanged keeps the published
 * configurations, which tells how many writes a step took and in what order. The sheet's own
 * choice of custom is held apart from the stored chord, so a preset can be in force while the
 * sheet shows custom.
 */
#include "EventLoopWait.h"
#include "KeyPrinters.h"
#include "QtPrinters.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/ChordRecorderBlock.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutChoicePicker.h"
#include "preferences/ControlSettingsPage.h"
#include "preferences/OrdinaryShortcutSettings.h"
#include "preferences/PreferencesWorld.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::PreferencesWorld;

const KeyChord controlShiftK{ShortcutModifiers::control() | ShortcutModifiers::shift(),
                             KeyInput{KeyCode::k, QStringLiteral("K")}};
const Shortcut P = Shortcut::controlOption;
const Shortcut Q = Shortcut::commandShift;

// Every configuration the store publishes, in order.
struct Publications {
    explicit Publications(Store& store) {
        // The configuration is copied at the moment of the signal, so a later write does not alter
        // what was recorded before it.
        QObject::connect(&store, &Store::configChanged, &context,
                         [&] { published.push_back(store.config()); });
    }
    // Receiver of the connection. Its destruction disconnects the lambda, so a listener made
    // inside a loop stops recording when that turn ends.
    QObject context;
    std::vector<Configuration> published;
};

// The model on the world's store, starting from a custom chord C recorded over the preset P.
struct ChoiceWorld : PreferencesWorld {
    ChoiceWorld()
        : model(*store, *platform().accessibilityTrust, *platform().loginItem, *platform().windowFocus,
                preferencesActions(), PreferencesSection::controls, false) {
        Configuration start = store->config();
        start.shortcut = P;
        start.customShortcut = controlShiftK;
        // Written after the model is built, so the model has to pick up the custom chord from the
        // store and not from its construction.
        store->setConfig(start);
    }
    // A member of the derived world, so it is destroyed before the inherited store and platform it
    // was built on.
    PreferencesModel model;
};

TEST(ShortcutChoice, ThePickersRulesRowByRowThroughTheStore) {
    struct Case {
        const char* choice;
        // Chosen one after the other.
        QStringList tags;
        bool enabled;
        Shortcut shortcut;
        std::optional<KeyChord> custom;
        bool customize;
        QString shown;
        // What activationShortcut() gives: nothing while the switch is off, otherwise the custom
        // chord if one is stored, otherwise the preset.
        std::optional<KeyChord> inForce;
    };
    // Choosing none only turns the switch off: P and Ctrl Shift K stay stored, so custom brings
    // the chord back. Choosing Q deletes the chord, so custom after it finds nothing to restore
    // and Q stays in force.
    const Case cases[] = {
        {"不设置", {"none"}, false, P, controlShiftK, false, "none", std::nullopt},
        {"a preset Q", {Q.rawValue()}, true, Q, std::nullopt, false, Q.rawValue(), Q.chord()},
        {"自定义… after 不设置", {"none", "custom"}, true, P, controlShiftK, true, "custom", controlShiftK},
        {"自定义… after a preset Q",
         {Q.rawValue(), "custom"},
         true,
         Q,
         std::nullopt,
         true,
         "custom",
         Q.chord()},
    };
    for (const Case& c : cases) {
        ChoiceWorld world;
        for (const QString& tag : c.tags) {
            // Made anew for each tag, so the count covers a single choice even where a row makes
            // two.
            Publications publications(*world.store);
            world.model.setShortcutChoice(tag);
            EXPECT_EQ(publications.published.size(), 1u) << c.choice << ": one validated write per choice";
            // EXPECT_EQ lets the test run on after a failure, so front() needs its own guard
            // against an empty list.
            if (!publications.published.empty()) {
                EXPECT_EQ(publications.published.front(), publications.published.front().validated())
                    << c.choice;
            }
        }
        const Configuration& config = world.store->config();
        EXPECT_EQ(config.activationShortcutEnabled, c.enabled) << c.choice;
        EXPECT_EQ(config.shortcut, c.shortcut) << c.choice;
        EXPECT_EQ(config.customShortcut, c.custom) << c.choice;
        EXPECT_EQ(world.model.customizeShortcut(), c.customize) << c.choice;
        EXPECT_EQ(world.model.shortcutChoice(), c.shown) << c.choice;
        EXPECT_EQ(config.activationShortcut(), c.inForce) << c.choice;
    }
}

TEST(ShortcutChoice, TheGetterTestsTheSwitchThenTheSheetsChoiceThenTheStoredChord) {
    ChoiceWorld world;
    EXPECT_EQ(world.model.shortcutChoice(), QStringLiteral("custom")) << "a stored custom chord";
    Configuration preset = world.store->config();
    preset.customShortcut.reset();
    // With the chord gone and custom not yet chosen in this sheet, the getter falls through to the
    // preset P.
    world.store->setConfig(preset);
    EXPECT_EQ(world.model.shortcutChoice(), P.rawValue());
    // No chord is stored at this point, so the answer custom can only come from the sheet's own
    // choice.
    world.model.setShortcutChoice(QStringLiteral("custom"));
    EXPECT_EQ(world.model.shortcutChoice(), QStringLiteral("custom")) << "chosen in this sheet";
    Configuration off = world.store->config();
    // The sheet's choice is still custom here, so the answer none shows that the switch outranks
    // it.
    off.activationShortcutEnabled = false;
    world.store->setConfig(off);
    EXPECT_EQ(world.model.shortcutChoice(), QStringLiteral("none")) << "the switch comes first";
}

TEST(ShortcutChoice, ARecordingPublishesTheRawChordThenTheValidatedOne) {
    ChoiceWorld world;
    auto view = world.showView(PreferencesSection::controls, true);
    auto* page = qobject_cast<ControlSettingsPage*>(view->page());
    ASSERT_NE(page, nullptr);
    ChordRecorderBlock* block = page->ordinaryShortcut()->recorderBlock();
    ASSERT_TRUE(block->isVisible()) << "a custom chord is stored";
    EXPECT_EQ(block->recorder()->idleTitle(), QStringLiteral("Ctrl Shift K"));

    // A chord equal to a preset is stored as the custom chord.
    Publications publications(*world.store);
    QTest::mouseClick(block->recorder(), Qt::LeftButton);
    ASSERT_TRUE(block->recorder()->recording());
    EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    QWidget target;
    test::SimulatedKeyboard keyboard(&target);
    // Two modifiers go down and up with no other key between them. That alone completes a
    // recording, and the chord has no key input.
    keyboard.press(KeyCode::option);
    keyboard.press(KeyCode::command);
    keyboard.release(KeyCode::command);
    keyboard.release(KeyCode::option);
    test::processPendingEvents();

    const KeyChord optionCommand{ShortcutModifiers::option() | ShortcutModifiers::command(), std::nullopt};
    // Asserted, not expected, because the lines below index both entries.
    ASSERT_EQ(publications.published.size(), 2u);
    EXPECT_EQ(publications.published[0].customShortcut, optionCommand) << "raw";
    EXPECT_EQ(publications.published[1], publications.published[0].validated()) << "then validated";
    EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    EXPECT_EQ(page->ordinaryShortcut()->picker()->shownTag(), QStringLiteral("custom")) << "not the preset";
    EXPECT_EQ(world.store->config().activationShortcut(), optionCommand);
}

TEST(ShortcutChoice, ARecordedChordThatCannotServeIsDroppedByTheSecondWrite) {
    PreferencesWorld world;
    auto view = world.showView(PreferencesSection::controls, true);
    PreferencesModel& model = view->model();
    // Q deletes any custom chord, and custom then opens the recorder without storing one. Q is
    // therefore the chord to fall back on when the recorded one is dropped.
    model.setShortcutChoice(Q.rawValue());
    model.setShortcutChoice(QStringLiteral("custom"));
    // Connected after the two choices, so it sees only the writes of the recording.
    Publications publications(*world.store);
    const KeyChord escape{ShortcutModifiers::control(), KeyInput{KeyCode::escape, QStringLiteral("Esc")}};
    model.recordCustomShortcut(escape);
    ASSERT_EQ(publications.published.size(), 2u);
    // The first write holds Ctrl Esc as recorded. Validation then refuses it, and the second write
    // has no custom chord.
    EXPECT_EQ(publications.published[0].customShortcut, escape);
    EXPECT_EQ(publications.published[1].customShortcut, std::nullopt);
    EXPECT_EQ(world.store->config().activationShortcut(), Q.chord()) << "the preset is in force";

    // The block stays while the sheet's choice is custom, inviting a recording.
    auto* page = qobject_cast<ControlSettingsPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ordinaryShortcut()->recorderBlock()->isVisible());
    EXPECT_EQ(page->ordinaryShortcut()->recorderBlock()->recorder()->idleTitle(),
              QStringLiteral("点击录入快捷键"));
}

TEST(ShortcutChoice, TheCardFollowsTheChoiceAndTheHyperKey) {
    PreferencesWorld world;
    auto view = world.showView(PreferencesSection::controls, true);
    auto* page = qobject_cast<ControlSettingsPage*>(view->page());
    ASSERT_NE(page, nullptr);
    OrdinaryShortcutSettings* card = page->ordinaryShortcut();
    ShortcutChoicePicker* picker = card->picker();

    EXPECT_EQ(picker->shownTag(), QStringLiteral("controlOptionCommandSpace"));
    EXPECT_EQ(picker->picker()->currentText(), QStringLiteral("Ctrl Alt Super Space"));
    EXPECT_FALSE(card->recorderBlock()->isVisible());
    EXPECT_FALSE(card->warning()->isVisible());
    // The tooltip may hold markup, so it is reduced to its plain text before the comparison.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(picker->picker()->toolTip()).toPlainText(),
              QStringLiteral("Ctrl + Alt + Super + 空格"));

    // Through the picker, as the user chooses.
    picker->picker()->activated(picker->picker()->findData(QStringLiteral("none")));
    EXPECT_FALSE(world.store->config().activationShortcutEnabled);
    EXPECT_EQ(card->warning()->text(),
              QStringLiteral("尚未设置呼出按键。可选择上方的组合键，或开启超级键。"));
    // Emitting activated by hand reaches the connected handlers but does not itself move the combo
    // box's index. This world has no stored chord, so the recorder shows its invitation.
    picker->picker()->activated(picker->picker()->findData(QStringLiteral("custom")));
    EXPECT_TRUE(card->recorderBlock()->isVisible());
    EXPECT_EQ(card->recorderBlock()->recorder()->idleTitle(), QStringLiteral("点击录入快捷键"));

    // With the hyper key running the chord is a fallback.
    Configuration hyper = world.store->config();
    hyper.hyperKey.enabled = true;
    // The sheet's choice is still custom from the step above. Turning the switch off must hide the
    // recorder all the same.
    hyper.activationShortcutEnabled = false;
    world.store->setConfig(hyper);
    // The hyper key is configured directly with the settings just stored, and the assertion makes
    // sure it runs before the texts are compared.
    world.store->hyperKey().configure(hyper.hyperKey, true, false, false);
    ASSERT_TRUE(world.store->hyperKey().isActive());
    EXPECT_FALSE(card->recorderBlock()->isVisible()) << "the chord is off";
    // The chord is off as it was after none above, but the warning now speaks of a missing
    // fallback, because the hyper key is active.
    EXPECT_EQ(card->warning()->text(),
              QStringLiteral("未设置备用快捷键。超级键不可用时，可从菜单栏打开设置。"));
    EXPECT_EQ(card->introduction()->text(),
              QStringLiteral("可作为备用呼出方式。超级键暂不可用时，仍可用这组按键；也可以选择“不设置”。"));
}

} // namespace
} // namespace corvelle
