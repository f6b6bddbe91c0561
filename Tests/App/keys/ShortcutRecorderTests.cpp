/*
 * Drives a shortcut recorder button with simulated key events and checks its title, its callbacks
 * and the chord it reports. The fixture wires a ShortcutRecorder to one button whose callbacks
 * append to a shared log, and scripted steps go through the simulated keyboard to a separate
 * widget. Keys are aimed at that widget, not at the button, so a recording has to catch them
 * application-wide. Each table case sets its options, starts recording, acts and finishes before
 * the button is reused. Further tests check how raw events are named and what update hands to the
 * button.
 */
#include "KeyPrinters.h"
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QTextDocumentFragment>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace corvelle;
using corvelle::test::SimulatedKeyboard;

namespace {

const ShortcutModifiers commandOnly = ShortcutModifiers::command();
const ShortcutModifiers controlOption = ShortcutModifiers::control() | ShortcutModifiers::option();

// Always sets an ordinary key; a chord of modifiers alone is written out as KeyChord with
// std::nullopt instead.
KeyChord chord(ShortcutModifiers modifiers, std::uint16_t code, const QString& label) {
    return {modifiers, KeyInput{code, label}};
}

// Returns null when no characters can be loaded for the name, so a test that dereferences the
// result has to assert it first.
std::shared_ptr<const KeyboardLayout> layout(const char* name) {
    std::optional<XkbKeyCharacters> characters = XkbKeyCharacters::fromNames(QString::fromLatin1(name));
    return characters ? std::make_shared<XkbKeyboardLayout>(std::move(*characters)) : nullptr;
}

// Where key events go while a recorder runs: anywhere in the application. Counts what still reaches it.
class KeyTarget : public QWidget {
public:
    // A running total that is not reset within a test, so expectations state the sum so far.
    int keyEvents = 0;

protected:
    // Event filters run before this method, so a key that a recording swallows is not counted.
    // ShortcutOverride events pass through uncounted, which lets a test probe with them without
    // changing the total.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            ++keyEvents;
        }
        return QWidget::event(event);
    }
};

// One scripted action for run(). The key matters for press, release and repeat, and the text only
// for press and repeat; heldOn and heldOff send no key event at all.
struct Step {
    enum Kind { press, release, repeat, heldOn, heldOff } kind;
    std::uint16_t key = 0;
    QString text;
};

// The text is what the key would type, and stays empty for keys such as modifiers and arrows that
// type nothing.
Step press(std::uint16_t key, const char* text = "") {
    return {Step::press, key, QString::fromUtf8(text)};
}
Step release(std::uint16_t key) {
    return {Step::release, key, {}};
}

Step repeat(std::uint16_t key, const char* text) {
    return {Step::repeat, key, QString::fromUtf8(text)};
}
// Changes only what additionalKeyIsHeld answers. The button is not notified, so it can notice the
// change no earlier than the next time it asks.
Step additionalKeyDown() {
    return {Step::heldOn, 0, {}};
}
Step additionalKeyUp() {
    return {Step::heldOff, 0, {}};
}

// Bit flags, so each value has to stay a separate power of two: hyperShortcut | additionalKey is 4
// | 8 = 12, and configure() tests each bit on its own.
enum Option { standard = 0, cancelKey = 1, ordinaryKeyRequired = 2, hyperShortcut = 4, additionalKey = 8 };

// An empty initializer means standard behaviour with no forbidden key. The flags are an int
// because combining two enumerators with | yields an int.
struct Options {
    int flags = standard;
    std::optional<std::uint16_t> forbiddenKeyCode = std::nullopt;
};

class ShortcutRecorderTest : public ::testing::Test {
protected:
    // Can be called repeatedly on the same button, as the table tests do. The recorder is a local
    // that is gone on return, so the tests depend on the button keeping the callbacks it was
    // given.
    void configure(const Options& options) {
        ShortcutRecorder recorder;
        recorder.title = QStringLiteral("Title");
        recorder.isCancelKey = (options.flags & cancelKey) != 0;
        recorder.requiresOrdinaryKey = (options.flags & ordinaryKeyRequired) != 0;
        recorder.isHyperShortcut = (options.flags & hyperShortcut) != 0;
        recorder.forbiddenKeyCode = options.forbiddenKeyCode;
        // The query reads the fixture's flag when it is called, not now, so a step can change the
        // answer in the middle of a recording. Without the option the callback stays unset.
        if ((options.flags & additionalKey) != 0) {
            recorder.additionalKeyIsHeld = [this] { return additionalKeyHeld; };
        }
        // Both callbacks write to the same log, so a test can check their order as well as their
        // number.
        recorder.onRecording = [this](bool recording) { log.push_back(recording ? "on" : "off"); };
        recorder.onRecord = [this](const KeyChord& chord) {
            log.push_back("record");
            recorded.push_back(chord);
        };
        // The labeler and the button both get the US layout, so expected labels such as K do not
        // depend on the layout of the machine that runs the tests.
        recorder.update(button, KeyboardLayout::labeler(usLayout));
        button.setKeyboardLayout(usLayout);
    }

    // Plays the steps in order and checks nothing in between; a case that cares about an
    // intermediate state simply stops its steps there.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::press:
                keyboard.press(step.key, step.text);
                break;
            case Step::release:
                keyboard.release(step.key);
                break;
            case Step::repeat:
                keyboard.repeat(step.key, step.text);
                break;
            case Step::heldOn:
                additionalKeyHeld = true;
                break;
            case Step::heldOff:
                additionalKeyHeld = false;
                break;
            }
        }
    }

    std::shared_ptr<const KeyboardLayout> usLayout = layout("us");
    ShortcutRecorder::RecorderButton button{&XkbKeyboardLayout::current};
    // Declared before the keyboard, which takes its address during construction.
    KeyTarget target;
    SimulatedKeyboard keyboard{&target};
    bool additionalKeyHeld = false;
    std::vector<std::string> log;
    std::vector<KeyChord> recorded;
};

} // namespace

// A valid combination is only a candidate while something is held. The release of the last key
// turns it into a result, and Esc before that discards it.
TEST_F(ShortcutRecorderTest, ProposesAChordOnlyOnceEveryKeyIsUp) {
    // The recorded chord and the title describe the state after the last step. The title "Title"
    // also marks a recording that has ended, because a running one shows a prompt or a message
    // instead.
    struct Case {
        const char* name;
        Options options;
        std::vector<Step> steps;
        std::optional<KeyChord> recorded;
        QString title;
    };
    // Shown while a candidate waits for the remaining keys to come up.
    const QString accepted = QStringLiteral("松开按键完成…");
    // In the ⌘K case the title turns to the accepted text once K is down, stays so when K is
    // released because ⌘ is still held, and the release of ⌘ reports the chord. A rejected key
    // leaves the recording running with its message, and a later attempt can succeed: ⌘ with an
    // arrow, then ⌘J, records ⌘J. With the hyper key, clearing the flag sends no event, so the
    // release of F18 that follows gives the button its occasion to look again.
    const Case cases[] = {
        {"started", {}, {}, std::nullopt, QStringLiteral("请按下快捷键…")},
        {"started for the cancel key", {cancelKey}, {}, std::nullopt, QStringLiteral("按一个键…")},
        {"started for a hyper chord", {hyperShortcut}, {}, std::nullopt, QStringLiteral("按搭配按键…")},
        {"⌘K",
         {},
         {press(KeyCode::command), press(KeyCode::k, "k"), release(KeyCode::k), release(KeyCode::command)},
         chord(commandOnly, KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
        {"⌘K, K released, ⌘ still down",
         {},
         {press(KeyCode::command), press(KeyCode::k, "k"), release(KeyCode::k)},
         std::nullopt,
         accepted},
        {"⌘K, ⌘ released, K still down",
         {},
         {press(KeyCode::command), press(KeyCode::k, "k"), release(KeyCode::command)},
         std::nullopt,
         accepted},
        {"right ⌘ with K",
         {},
         {press(KeyCode::rightCommand), press(KeyCode::k, "k"), release(KeyCode::k),
          release(KeyCode::rightCommand)},
         chord(commandOnly, KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
        {"both ⌘ keys, left released first",
         {},
         {press(KeyCode::command), press(KeyCode::rightCommand), press(KeyCode::k, "k"), release(KeyCode::k),
          release(KeyCode::command)},
         std::nullopt,
         accepted},
        {"both ⌘ keys released",
         {},
         {press(KeyCode::command), press(KeyCode::rightCommand), press(KeyCode::k, "k"), release(KeyCode::k),
          release(KeyCode::command), release(KeyCode::rightCommand)},
         chord(commandOnly, KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
        {"Caps Lock on is no modifier",
         {},
         {press(KeyCode::capsLock), release(KeyCode::capsLock), press(KeyCode::command),
          press(KeyCode::k, "K"), release(KeyCode::k), release(KeyCode::command)},
         chord(commandOnly, KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
        {"a repeating key stays down",
         {hyperShortcut},
         {press(KeyCode::k, "k"), repeat(KeyCode::k, "k")},
         std::nullopt,
         accepted},
        {"⌃ then ⌥ held",
         {},
         {press(KeyCode::control), press(KeyCode::option)},
         std::nullopt,
         controlOption.symbols()},
        {"⌃⌥ released one by one",
         {},
         {press(KeyCode::control), press(KeyCode::option), release(KeyCode::option),
          release(KeyCode::control)},
         KeyChord{controlOption, std::nullopt},
         QStringLiteral("Title")},
        {"⌃⌥ released where an ordinary key is required",
         {ordinaryKeyRequired},
         {press(KeyCode::control), press(KeyCode::option), release(KeyCode::option),
          release(KeyCode::control)},
         std::nullopt,
         QStringLiteral("请加一个普通按键")},
        {"Esc after an accepted chord, all up",
         {},
         {press(KeyCode::command), press(KeyCode::k, "k"), press(KeyCode::escape), release(KeyCode::escape),
          release(KeyCode::k), release(KeyCode::command)},
         std::nullopt,
         QStringLiteral("Title")},
        {"Esc still down",
         {},
         {press(KeyCode::command), press(KeyCode::k, "k"), press(KeyCode::escape)},
         std::nullopt,
         QStringLiteral("松开按键后取消…")},
        {"an arrow",
         {},
         {press(KeyCode::command), press(KeyCode::leftArrow), release(KeyCode::leftArrow),
          release(KeyCode::command)},
         std::nullopt,
         QStringLiteral("方向键用于选择，请换一个")},
        {"an arrow, then a new attempt",
         {},
         {press(KeyCode::command), press(KeyCode::leftArrow), release(KeyCode::leftArrow),
          release(KeyCode::command), press(KeyCode::command), press(KeyCode::j, "j"), release(KeyCode::j),
          release(KeyCode::command)},
         chord(commandOnly, KeyCode::j, QStringLiteral("J")),
         QStringLiteral("Title")},
        {"a key without modifiers",
         {},
         {press(KeyCode::k, "k"), release(KeyCode::k)},
         std::nullopt,
         QStringLiteral("请同时按住修饰键")},
        {"the cancel key",
         {standard, KeyCode::period},
         {press(KeyCode::command), press(KeyCode::period, ".")},
         std::nullopt,
         QStringLiteral("此键用于关闭轮盘，请换一个")},
        {"cancel key: the activation key",
         {cancelKey, KeyCode::k},
         {press(KeyCode::k, "k")},
         std::nullopt,
         QStringLiteral("请与呼出按键区分")},
        {"cancel key: Shift and period give period",
         {cancelKey},
         {press(KeyCode::shift), press(KeyCode::period, ">"), release(KeyCode::period),
          release(KeyCode::shift)},
         chord(ShortcutModifiers::none(), KeyCode::period, QStringLiteral(".")),
         QStringLiteral("Title")},
        {"cancel key: modifiers alone record nothing",
         {cancelKey},
         {press(KeyCode::control), release(KeyCode::control)},
         std::nullopt,
         QStringLiteral("按一个键…")},
        {"hyper chord: a key alone",
         {hyperShortcut},
         {press(KeyCode::k, "k"), release(KeyCode::k)},
         chord(ShortcutModifiers::none(), KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
        {"hyper chord: waits while the hyper key is held",
         {hyperShortcut | additionalKey},
         {additionalKeyDown(), press(KeyCode::k, "k"), release(KeyCode::k)},
         std::nullopt,
         accepted},
        {"hyper chord: the hyper key released",
         {hyperShortcut | additionalKey},
         {additionalKeyDown(), press(KeyCode::k, "k"), release(KeyCode::k), additionalKeyUp(),
          release(KeyCode::f18)},
         chord(ShortcutModifiers::none(), KeyCode::k, QStringLiteral("K")),
         QStringLiteral("Title")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        recorded.clear();
        additionalKeyHeld = false;
        // Some cases stop with keys still down, and one switches Caps Lock on; a new keyboard
        // keeps that state out of the next case.
        keyboard = SimulatedKeyboard(&target);
        configure(c.options);
        button.beginRecording();
        run(c.steps);
        // The end is logged before the result. A recorded chord gives on, off, record; a cancelled
        // recording gives on, off; one that is still waiting or showing a rejection gives only on.
        const std::vector<std::string> expectedLog =
            c.recorded                           ? std::vector<std::string>{"on", "off", "record"}
            : c.title == QStringLiteral("Title") ? std::vector<std::string>{"on", "off"}
                                                 : std::vector<std::string>{"on"};
        EXPECT_EQ(log, expectedLog);
        // Comparing whole vectors also fails when the same chord is reported twice.
        EXPECT_EQ(recorded, c.recorded ? std::vector<KeyChord>{*c.recorded} : std::vector<KeyChord>{});
        EXPECT_EQ(button.text(), c.title);
        // The last entry is "on" only while no end has been logged; after a result it is "record",
        // which counts as stopped too.
        EXPECT_EQ(button.recording(), log.back() == "on");
        // Ends the cases that are still waiting, so that the next beginRecording() starts from a
        // stopped button. The "off" this logs is cleared at the top of the loop.
        button.finish();
    }
}

TEST_F(ShortcutRecorderTest, TakesEveryKeyAndClaimsShortcutsOnlyWhileRecording) {
    configure({});
    // Asks whether a shortcut would be claimed. Qt creates events as accepted, so without ignore()
    // the result would be true even if nobody had handled the event. sendEvent() delivers
    // synchronously, so the flag can be read right after it.
    const auto shortcutOverrideAccepted = [this] {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier, 45, 0, 4,
                           QStringLiteral("k"));
        override.ignore();
        QCoreApplication::sendEvent(&target, &override);
        return override.isAccepted();
    };
    EXPECT_FALSE(keyboard.press(KeyCode::k, QStringLiteral("k")));
    EXPECT_FALSE(shortcutOverrideAccepted());
    // Only the press counts here; the ShortcutOverride is not a type the target tallies.
    EXPECT_EQ(target.keyEvents, 1);

    button.beginRecording();
    // K went down before the recording began, yet its release is taken too, so the target's total
    // stays at 1.
    EXPECT_TRUE(keyboard.release(KeyCode::k));
    EXPECT_TRUE(keyboard.press(KeyCode::command));
    EXPECT_TRUE(shortcutOverrideAccepted());
    EXPECT_EQ(target.keyEvents, 1);

    button.finish();
    // The reverse case: ⌘ was pressed during the recording and is released after it. That release
    // reaches the target and raises the total to 2.
    EXPECT_FALSE(keyboard.release(KeyCode::command));
    EXPECT_FALSE(shortcutOverrideAccepted());
    EXPECT_EQ(target.keyEvents, 2);
}

TEST_F(ShortcutRecorderTest, EveryOtherEndReportsOnceWithoutAResult) {
    // The flag tells whether the action should end the recording; two of the focus reasons must
    // leave it running.
    struct Case {
        const char* name;
        std::function<void(ShortcutRecorder::RecorderButton&)> end;
        bool ends;
    };
    // Builds an action that sends a FocusOut straight to the button, so no real focus has to move.
    // The inner lambda copies the reason because it runs long after the outer call has returned.
    const auto focusOut = [](Qt::FocusReason reason) {
        return [reason](ShortcutRecorder::RecorderButton& control) {
            QFocusEvent event(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(&control, &event);
        };
    };
    const Case cases[] = {
        {"a second click", [](ShortcutRecorder::RecorderButton& control) { control.click(); }, true},
        {"focus taken by another control", focusOut(Qt::MouseFocusReason), true},
        {"the window losing focus keeps the focus in it", focusOut(Qt::ActiveWindowFocusReason), false},
        {"a popup opening", focusOut(Qt::PopupFocusReason), false},
        {"the button hidden", [](ShortcutRecorder::RecorderButton& control) { control.hide(); }, true},
    };
    // Every action strikes while ⌘K is held, so a candidate exists that an end has to throw away
    // and a continued recording has to deliver.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        configure({});
        // Hiding only has an effect on a visible button, and clicks are delivered as a user would
        // make them.
        button.show();
        button.click();
        keyboard.press(KeyCode::command);
        keyboard.press(KeyCode::k, "k");
        c.end(button);
        EXPECT_EQ(button.recording(), !c.ends);
        EXPECT_EQ(log, (c.ends ? std::vector<std::string>{"on", "off"} : std::vector<std::string>{"on"}));
        // Releasing both keys completes the chord if the recording survived, and otherwise must
        // produce nothing. It also leaves the shared keyboard with no key down for the next case.
        keyboard.release(KeyCode::k);
        keyboard.release(KeyCode::command);
        // Holds in both directions: an ended recording has no result, a surviving one has.
        EXPECT_TRUE(recorded.empty() == c.ends);
        button.finish();
        recorded.clear();
    }
}

TEST_F(ShortcutRecorderTest, DestroyingARecordingButtonReportsItsEnd) {
    auto* recorder = new ShortcutRecorder::RecorderButton(&XkbKeyboardLayout::current);
    // Declared outside the button's lifetime because the callback still writes to it during the
    // delete.
    std::vector<bool> seen;
    recorder->setOnRecording([&seen](bool recording) { seen.push_back(recording); });
    recorder->beginRecording();
    delete recorder;
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The filter went with it: keys reach the application again.
    EXPECT_FALSE(keyboard.press(KeyCode::k, QStringLiteral("k")));
}

TEST(RecorderButtonInput, NamesTheKeyOfAnEventInTheLayout) {
    const std::shared_ptr<const KeyboardLayout> us = layout("us");
    const std::shared_ptr<const KeyboardLayout> german = layout("de");
    ASSERT_TRUE(us && german);
    // The layout is held by reference, so the two shared pointers above have to outlive the table;
    // they are dereferenced in it, which is why they are asserted first.
    struct Case {
        const char* name;
        const KeyboardLayout& layout;
        std::uint32_t x11KeyCode;
        QString text;
        std::optional<KeyInput> input;
    };
    // The key code follows the key's position and the label follows the layout: code 52 in the
    // German layout gives KeyCode::z labelled Y. The layout's character wins over the event's
    // text, so Control with K yields K and not the control character, and Shift with period yields
    // a period. The text is used for a dead key, and a key that types nothing gets a numbered
    // label.
    const Case cases[] = {
        {"a letter with Control held", *us, 45, QStringLiteral("\x0b"),
         KeyInput{KeyCode::k, QStringLiteral("K")}},
        {"Shift and period", *us, 60, QStringLiteral(">"), KeyInput{KeyCode::period, QStringLiteral(".")}},
        {"the key that types Y in the German layout", *german, 52, QStringLiteral("y"),
         KeyInput{KeyCode::z, QStringLiteral("Y")}},
        {"a named key", *us, 65, QStringLiteral(" "), KeyInput{KeyCode::space, QStringLiteral("Space")}},
        {"F13", *us, 191, {}, KeyInput{KeyCode::f13, QStringLiteral("F13")}},
        {"a dead key takes the event's text", *german, 21, QStringLiteral("´"),
         KeyInput{KeyCode::equal, QStringLiteral("´")}},
        {"a key that types nothing", *us, 118, {}, KeyInput{KeyCode::help, QStringLiteral("键 114")}},
        {"a key without a virtual key code", *us, 250, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Qt key is unknown and no modifiers are set, so the result can come only from the
        // native scan code, the text and the layout.
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.x11KeyCode, 0, 0, c.text);
        EXPECT_EQ(ShortcutRecorder::RecorderButton::input(event, c.layout), c.input);
    }
}

TEST(ShortcutRecorderUpdate, HandsTheButtonWhatItShows) {
    const std::shared_ptr<const KeyboardLayout> german = layout("de");
    ASSERT_TRUE(german);
    // The fields up to accessibilityLabel are set on the recorder; the title is also the expected
    // button text, and the last three are what the button should report.
    struct Case {
        const char* name;
        QString title;
        std::optional<KeyChord> chord;
        std::optional<QStringList> keycapLabels;
        bool isCancelKey;
        std::optional<QString> accessibilityLabel;
        QStringList keycaps;
        bool emphasizesLastKey;
        QString accessibleName;
    };
    const QString title = QStringLiteral("呼出");
    const QString chordName = QStringLiteral("录入自定义呼出快捷键：") + title;
    // Carries the label Z on purpose: with the German layout the same key has to be shown as Y.
    const KeyChord commandZ = chord(commandOnly, KeyCode::z, QStringLiteral("Z"));
    // Given labels replace those derived from the chord, so F18 appears instead of Super and Y.
    // Without either, a cancel key shows its title as the keycap and any other recorder shows
    // none. The last keycap is not emphasized when the chord has modifiers alone, since no
    // ordinary key stands at its end.
    const Case cases[] = {
        {"a chord, relabelled for the layout",
         title,
         commandZ,
         std::nullopt,
         false,
         std::nullopt,
         {QStringLiteral("Super"), QStringLiteral("Y")},
         true,
         chordName},
        {"modifiers alone",
         title,
         KeyChord{controlOption, std::nullopt},
         std::nullopt,
         false,
         std::nullopt,
         {QStringLiteral("Ctrl"), QStringLiteral("Alt")},
         false,
         chordName},
        {"labels given",
         title,
         commandZ,
         QStringList{QStringLiteral("F18")},
         false,
         std::nullopt,
         {QStringLiteral("F18")},
         true,
         chordName},
        {"a cancel key without a chord",
         QStringLiteral("."),
         std::nullopt,
         std::nullopt,
         true,
         std::nullopt,
         {QStringLiteral(".")},
         true,
         QStringLiteral("录入关闭轮盘的按键：.")},
        {"nothing set", title, std::nullopt, std::nullopt, false, std::nullopt, {}, false, chordName},
        {"own accessibility label",
         title,
         std::nullopt,
         std::nullopt,
         false,
         QStringLiteral("名字"),
         {},
         false,
         QStringLiteral("名字")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutRecorder recorder;
        recorder.title = c.title;
        recorder.chord = c.chord;
        recorder.keycapLabels = c.keycapLabels;
        recorder.isCancelKey = c.isCancelKey;
        recorder.accessibilityLabel = c.accessibilityLabel;
        // A new button for each case, so labels or names from an earlier one cannot make a later
        // case pass.
        ShortcutRecorder::RecorderButton button{&XkbKeyboardLayout::current};
        recorder.update(button, KeyboardLayout::labeler(german));
        EXPECT_EQ(button.keycapLabels(), c.keycaps);
        EXPECT_EQ(button.emphasizesLastKey(), c.emphasizesLastKey);
        EXPECT_EQ(button.singleKeyAppearance(), c.isCancelKey);
        EXPECT_EQ(button.accessibleName(), c.accessibleName);
        EXPECT_EQ(button.text(), c.title);
    }
}

TEST(ShortcutRecorderUpdate, KeepsTheProgressTitleAndShowsTheToolTipAsPlainText) {
    ShortcutRecorder::RecorderButton button{&XkbKeyboardLayout::current};
    ShortcutRecorder recorder;
    recorder.title = QStringLiteral("呼出");
    recorder.update(button, KeyLabels::currentLayoutLabel);
    button.beginRecording();
    // The new title must not replace the prompt of the running recording, but it has to be kept
    // and appear once finish() is called.
    recorder.title = QStringLiteral("新的");
    recorder.update(button, KeyLabels::currentLayoutLabel);
    EXPECT_EQ(button.text(), QStringLiteral("请按下快捷键…"));
    button.finish();
    EXPECT_EQ(button.text(), QStringLiteral("新的"));
    // No tooltip has been set on the recorder yet, so this is the default text.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(button.toolTip()).toPlainText(),
              QStringLiteral("点击后按下所需按键，Esc 放弃录入"));
    recorder.toolTip = QStringLiteral("<b>A & B</b>");
    recorder.update(button, KeyLabels::currentLayoutLabel);
    // Reading the tooltip back as HTML shows whether markup was escaped. Interpreted as markup,
    // the string would come back as "A & B" without its tags.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(button.toolTip()).toPlainText(),
              QStringLiteral("<b>A & B</b>"));
}

// Uses real windows, unlike the focus cases above: a FocusOut with the active-window reason alone
// does not end a recording, but another window becoming the focused one does.
TEST_F(ShortcutRecorderTest, AnotherWindowTakingTheFocusEndsTheRecording) {
    configure({});
    button.show();
    button.activateWindow();
    QCoreApplication::processEvents();
    // Window activation is handled through events, so they are processed first. If the button's
    // window never had the focus, losing it could not be tested.
    ASSERT_EQ(QGuiApplication::focusWindow(), button.windowHandle());
    button.beginRecording();
    QWidget other;
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(button.recording());
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
}
