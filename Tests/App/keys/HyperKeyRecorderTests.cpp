/*
 * Plays key events and focus changes at a HyperKeyRecorder button and checks what it shows,
 * records and lets through. A HyperKeyRecorder carries the title and the callbacks, and update()
 * hands them to the button; beginRecording() or a click starts listening. A usable key ends the
 * recording and is then reported, Esc ends it with nothing, and a refused key leaves it running
 * with a hint in place of the title. The fixture's log keeps the callbacks in their order, which
 * the tests compare as a whole.
 */
#include "KeyPrinters.h"
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/HyperKeyRecorder.h"
#include "keys/KeyCode.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace corvelle;
using corvelle::test::SimulatedKeyboard;

namespace {

class HyperKeyRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<XkbKeyCharacters> us = XkbKeyCharacters::fromNames(QStringLiteral("us"));
        ASSERT_TRUE(us);
        // Ends with SetUp while the button lives on, so the button has to keep the title and
        // callbacks that update() gave it.
        HyperKeyRecorder recorder;
        recorder.title = QStringLiteral("Caps Lock");
        recorder.onRecording = [this](bool recording) { log.push_back(recording ? "on" : "off"); };
        recorder.onRecord = [this](const HyperKeySource& source) {
            log.push_back("record");
            recorded.push_back(source);
        };
        recorder.update(button);
        // Replaces the layout source given at construction, so that key names do not depend on the
        // machine's own layout.
        button.setKeyboardLayout(std::make_shared<XkbKeyboardLayout>(std::move(*us)));
    }

    HyperKeyRecorder::Button button{&XkbKeyboardLayout::current};
    // The simulated keys go to this widget, not to the button, so a recording button has to catch
    // keys meant for another one.
    QWidget target;
    SimulatedKeyboard keyboard{&target};
    std::vector<std::string> log;
    std::vector<HyperKeySource> recorded;
};

} // namespace

TEST_F(HyperKeyRecorderTest, TakesOneKeyWithoutModifiers) {
    struct Case {
        const char* name;
        std::function<void(SimulatedKeyboard&)> keys;
        std::optional<HyperKeySource> recorded;
        QString title;
    };
    const QString idle = QStringLiteral("Caps Lock");
    const QString oneKeyOnly = QStringLiteral("只按一个键，请重试");
    const QString reserved = QStringLiteral("这个键需要保留，请换一个");
    const Case cases[] = {
        {"started", [](SimulatedKeyboard&) {}, std::nullopt, QStringLiteral("按一个键，Esc 放弃…")},
        {"right Command from its modifier change",
         [](SimulatedKeyboard& k) { k.press(KeyCode::rightCommand); }, HyperKeySource::rightCommand(), idle},
        {"Caps Lock", [](SimulatedKeyboard& k) { k.press(KeyCode::capsLock); }, HyperKeySource::capsLock(),
         idle},
        {"a preset while a modifier is held",
         [](SimulatedKeyboard& k) {
             // A held Command does not spoil F18, which is a preset, while it does rule out K in a
             // later case.
             k.press(KeyCode::command);
             k.press(KeyCode::f18);
         },
         HyperKeySource::f18(), idle},
        {"left Shift", [](SimulatedKeyboard& k) { k.press(KeyCode::shift); }, std::nullopt, oneKeyOnly},
        {"left Shift released", [](SimulatedKeyboard& k) { k.release(KeyCode::shift); }, std::nullopt,
         oneKeyOnly},
        {"K with Command held",
         [](SimulatedKeyboard& k) {
             k.press(KeyCode::command);
             k.release(KeyCode::command);
             k.press(KeyCode::command);
             k.press(KeyCode::k, QStringLiteral("k"));
         },
         std::nullopt, oneKeyOnly},
        {"F13", [](SimulatedKeyboard& k) { k.press(KeyCode::f13); },
         HyperKeySource{KeyCode::f13, QStringLiteral("F13")}, idle},
        {"K", [](SimulatedKeyboard& k) { k.press(KeyCode::k, QStringLiteral("k")); },
         HyperKeySource{KeyCode::k, QStringLiteral("K")}, idle},
        {"a released key is no choice", [](SimulatedKeyboard& k) { k.release(KeyCode::k); }, std::nullopt,
         QStringLiteral("按一个键，Esc 放弃…")},
        {"Return", [](SimulatedKeyboard& k) { k.press(KeyCode::returnKey); }, std::nullopt, reserved},
        {"a key without a virtual key code", [](SimulatedKeyboard& k) { k.pressNative(250); }, std::nullopt,
         reserved},
        {"Esc", [](SimulatedKeyboard& k) { k.press(KeyCode::escape); }, std::nullopt, idle},
        {"a refusal, then a key",
         [](SimulatedKeyboard& k) {
             k.press(KeyCode::returnKey);
             k.release(KeyCode::returnKey);
             k.press(KeyCode::f13);
         },
         HyperKeySource{KeyCode::f13, QStringLiteral("F13")}, idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        recorded.clear();
        // A new keyboard forgets the modifiers that a case left pressed, such as left Shift, which
        // could otherwise count in the next one.
        keyboard = SimulatedKeyboard(&target);
        button.beginRecording();
        c.keys(keyboard);
        // Derived from the two expectations. A recorded key gives on, off, record, with the
        // recording ended before the key is reported. No key but the idle title means it was given
        // up, as with Esc: on, off. Any other title means the button still listens, as after
        // Return: on alone.
        const std::vector<std::string> expectedLog = c.recorded
                                                         ? std::vector<std::string>{"on", "off", "record"}
                                                     : c.title == idle ? std::vector<std::string>{"on", "off"}
                                                                       : std::vector<std::string>{"on"};
        EXPECT_EQ(log, expectedLog);
        EXPECT_EQ(recorded,
                  c.recorded ? std::vector<HyperKeySource>{*c.recorded} : std::vector<HyperKeySource>{});
        EXPECT_EQ(button.text(), c.title);
        // Stops the cases that are still recording, so the next beginRecording() starts afresh; an
        // off logged here is cleared with the log.
        button.finish();
    }
}

TEST_F(HyperKeyRecorderTest, SwallowsKeysOnlyWhileRecording) {
    EXPECT_FALSE(keyboard.press(KeyCode::k, QStringLiteral("k")));
    button.beginRecording();
    // The press came before the recording, but its release is swallowed all the same.
    EXPECT_TRUE(keyboard.release(KeyCode::k));
    EXPECT_TRUE(keyboard.press(KeyCode::shift));
    EXPECT_TRUE(keyboard.release(KeyCode::shift));
    keyboard.press(KeyCode::f13);
    // F13 ended the recording on its press, so its release goes through.
    EXPECT_FALSE(keyboard.release(KeyCode::f13));
}

TEST_F(HyperKeyRecorderTest, EndsOnASecondClickOrFocusTakenButNotWithTheWindow) {
    struct Case {
        const char* name;
        std::function<void(HyperKeyRecorder::Button&)> end;
        bool ends;
    };
    // Builds a step that sends a focus loss with the given reason. The reason is captured by value
    // because the step runs after this call has returned.
    const auto focusOut = [](Qt::FocusReason reason) {
        return [reason](HyperKeyRecorder::Button& control) {
            QFocusEvent event(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(&control, &event);
        };
    };
    const Case cases[] = {
        {"a second click", [](HyperKeyRecorder::Button& control) { control.click(); }, true},
        {"focus taken by another control", focusOut(Qt::TabFocusReason), true},
        {"the window losing focus", focusOut(Qt::ActiveWindowFocusReason), false},
        {"another window taking the focus",
         [](HyperKeyRecorder::Button&) {
             // A real second window, unlike the bare event above. processEvents() lets the change
             // of activation arrive before this window is destroyed.
             QWidget other;
             other.show();
             other.activateWindow();
             QCoreApplication::processEvents();
         },
         false},
        {"the button hidden", [](HyperKeyRecorder::Button& control) { control.hide(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        button.show();
        button.activateWindow();
        QCoreApplication::processEvents();
        button.click();
        c.end(button);
        EXPECT_EQ(button.recording(), !c.ends);
        EXPECT_EQ(log, (c.ends ? std::vector<std::string>{"on", "off"} : std::vector<std::string>{"on"}));
        button.finish();
    }
}

TEST(HyperKeyRecorderUpdate, ShowsTheSourceAsItsSingleKeycap) {
    HyperKeyRecorder::Button button{&XkbKeyboardLayout::current};
    HyperKeyRecorder recorder;
    recorder.title = QStringLiteral("右 Option");
    recorder.update(button);
    // The title serves as the label of the one keycap, as the button's text and as the end of the
    // accessible name.
    EXPECT_EQ(button.keycapLabels(), QStringList{QStringLiteral("右 Option")});
    EXPECT_TRUE(button.emphasizesLastKey());
    EXPECT_EQ(button.accessibleName(), QStringLiteral("录入超级键单键：右 Option"));
    EXPECT_EQ(button.text(), QStringLiteral("右 Option"));
}
