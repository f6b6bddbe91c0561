/*
 * Drives GlobalShortcut on the X11 hot key centre with key events that xdotool sends through the X
 * server. The shortcut's callback fills an Observer with pressed states, while an OtherClient on
 * its own connection competes for the same grabs or probes whether they are free. Key events
 * arrive some time after xdotool returns, so the tests wait for the expected state and then settle
 * before comparing the recorded list, which lets a stray extra event show up. Grabs, lock keys and
 * the layout belong to the server that the tests share, so what one test leaves behind can change
 * the next.
 */
#include "Linux/X11HotKeyCenter.h"
#include "Linux/XkbKeyCharacters.h"
#include "QtPrinters.h"
#include "X11TestHelpers.h"
#include "keys/GlobalShortcut.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const ShortcutModifiers controlOption = ShortcutModifiers::control() | ShortcutModifiers::option();
// The same chord as controlOption in X11's terms. The two have to stay in step: shortcuts register
// with the first and OtherClient probes with this one, so a mismatch would make the probes test
// other keys.
constexpr std::uint16_t x11ControlAlt = KeyCodeTable::x11ControlMask | KeyCodeTable::x11Mod1Mask;

KeyChord chord(std::uint16_t code, const QString& label) {
    return {controlOption, KeyInput{code, label}};
}

// The pressed states that the callbacks saw.
struct Observer {
    explicit Observer(GlobalShortcut& shortcut) {
        // The callback refers to this observer and to the shortcut, so both must stay in place
        // while changes can arrive. Tests with an observer end by invalidating the shortcut while
        // the observer still exists.
        shortcut.setOnChange([this, &shortcut] { seen.push_back(shortcut.isPressed()); });
    }
    std::vector<bool> seen;
};

// A second X client of its own.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    // Disconnecting also makes the server drop this client's grabs, so a temporary OtherClient can
    // probe a key and leave nothing held.
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool isConnected() const { return xcb_connection_has_error(connection_) == 0; }

    // Whether the server gave this client the grab; a grab that another client holds is refused.
    bool grab(std::uint16_t macKeyCode, std::uint16_t modifiers) {
        // The checked request and its check wait for the server's verdict, so the grab is decided
        // when this returns.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection_, 0, root_, modifiers, *KeyCodeTable::x11KeyCode(macKeyCode),
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }

    // Whether this client gets every lock-mask variant of Control+Alt with the key, so no one else holds any.
    bool grabsEveryVariant(std::uint16_t macKeyCode) {
        bool all = true;
        // X matches a grab's modifiers exactly, so each lock state is a grab of its own: none,
        // Caps Lock (2), Num Lock as Mod2 (16) and both (18). On top of Control (4) and Alt (8)
        // that makes 12, 14, 28 and 30.
        for (const std::uint16_t locks : {0, 2, 16, 18}) {
            // The grab stands to the left of all, so a refusal does not skip the variants after
            // it.
            all = grab(macKeyCode, x11ControlAlt | locks) && all;
        }
        return all;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Counts the key presses of one keycode that reach the application, repeats included.
class PressCounter final : public QAbstractNativeEventFilter {
public:
    explicit PressCounter(std::uint16_t macKeyCode) : keyCode_(*KeyCodeTable::x11KeyCode(macKeyCode)) {
        // The filter is installed for exactly this object's lifetime, which needs a running
        // application at both ends.
        qGuiApp->installNativeEventFilter(this);
    }
    ~PressCounter() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The mask drops the top bit, which marks events sent by another client: 0x82 and 0x02
        // both count as a key press.
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_KEY_PRESS &&
            reinterpret_cast<const xcb_key_press_event_t*>(event)->detail == keyCode_) {
            ++presses;
        }
        // False lets the event travel on, so counting a press does not take it from anyone.
        return false;
    }

    int presses = 0;

private:
    std::uint8_t keyCode_;
};

} // namespace

// First in this file: the first instance of the process has id 1.
TEST(GlobalShortcutX11, ControlOptionKRegistersAndReportsPressAndRelease) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    GlobalShortcut shortcut(center);
    Observer observer(shortcut);
    EXPECT_EQ(shortcut.identifier().id, 1U);
    ASSERT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));

    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shortcut.isPressed(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shortcut.isPressed(); }));
    settle();
    EXPECT_EQ(observer.seen, (std::vector<bool>{true, false}));
    shortcut.invalidate();
}

// A lock that is on adds its bit to the state of each key press, so a grab for Control+Alt alone
// would stop matching. One lock at a time is switched on and the chord still has to give one press
// and one release.
TEST(GlobalShortcutX11, LockKeysDoNotDisableTheHotKey) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    GlobalShortcut shortcut(center);
    Observer observer(shortcut);
    ASSERT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(lock);
        observer.seen.clear();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(lock)}));
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shortcut.isPressed(); }));
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+k")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shortcut.isPressed(); }));
        // A second tap switches the lock off again; otherwise the Num Lock round would run with
        // both locks on, and later tests would inherit them.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(lock)}));
        settle();
        EXPECT_EQ(observer.seen, (std::vector<bool>{true, false}));
    }
    shortcut.invalidate();
}

TEST(GlobalShortcutX11, HoldingPastTheRepeatDelayIsOnePress) {
    // The centre itself delivers one press, before the shortcut's own check for a repeated press.
    const auto center = std::make_shared<X11HotKeyCenter>();
    std::vector<HotKeyEvent::Kind> delivered;
    // Installed ahead of the shortcut's own handler. It returns false, and the waits below show
    // that the shortcut still gets the events.
    const HotKeyCenter::HandlerRef first = center->installHandler([&](const HotKeyEvent& event) {
        delivered.push_back(event.kind);
        return false;
    });
    GlobalShortcut shortcut(center);
    Observer observer(shortcut);
    ASSERT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    // Counts the raw key presses, to compare with what the centre makes of them.
    const PressCounter counter(KeyCode::k);

    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shortcut.isPressed(); }));
    // Long enough for the server's key repeat to set in. The check on the counter proves that it
    // did; without repeats, a single delivered press would show nothing.
    QTest::qWait(1000);
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shortcut.isPressed(); }));
    settle();
    EXPECT_GT(counter.presses, 1) << "the key did not repeat while held";
    EXPECT_EQ(delivered, (std::vector<HotKeyEvent::Kind>{HotKeyEvent::pressed, HotKeyEvent::released}));
    EXPECT_EQ(observer.seen, (std::vector<bool>{true, false}));
    shortcut.invalidate();
    // The handler writes to a local vector, which goes before the centre does, so it has to be
    // removed here.
    center->removeHandler(first);
}

TEST(GlobalShortcutX11, AKeyHeldByAnotherClientIsRefusedAndNothingStays) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    auto other = std::make_unique<OtherClient>();
    ASSERT_TRUE(other->isConnected());
    // Only the Caps Lock variant, so that the other variants are granted before the refusal shows.
    ASSERT_TRUE(other->grab(KeyCode::k, x11ControlAlt | KeyCodeTable::x11LockMask));

    GlobalShortcut shortcut(center);
    Observer observer(shortcut);
    // The refusal of one variant has to refuse the chord as a whole and undo the variants already
    // granted.
    EXPECT_FALSE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    EXPECT_FALSE(shortcut.isPressed());
    EXPECT_FALSE(shortcut.installed().has_value());

    // The other client has to be gone first: its own grab would otherwise take the key press below
    // and make the final probe fail.
    other.reset();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    settle();
    EXPECT_TRUE(observer.seen.empty());
    EXPECT_TRUE(OtherClient().grabsEveryVariant(KeyCode::k));
    shortcut.invalidate();
}

TEST(GlobalShortcutX11, GivingUpAChordFreesItsKeys) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    // The optional lets one case end the shortcut's lifetime, while the other two act on a living
    // shortcut that goes at the end of the loop turn.
    struct Case {
        const char* name;
        std::function<void(std::optional<GlobalShortcut>&)> giveUp;
    };
    const Case cases[] = {
        {"another chord",
         [](auto& s) { EXPECT_TRUE(s->registerChord(chord(KeyCode::j, QStringLiteral("J")))); }},
        {"invalidate", [](auto& s) { s->invalidate(); }},
        {"destruction", [](auto& s) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<GlobalShortcut> shortcut(std::in_place, center);
        ASSERT_TRUE(shortcut->registerChord(chord(KeyCode::k, QStringLiteral("K"))));
        // Shows that the chord really was held; otherwise the probe after giving it up would pass
        // even if nothing had ever been grabbed.
        ASSERT_FALSE(OtherClient().grab(KeyCode::k, x11ControlAlt));
        c.giveUp(shortcut);
        EXPECT_TRUE(OtherClient().grabsEveryVariant(KeyCode::k));
    }
}

TEST(GlobalShortcutX11, ReRegisteringTheSameKeysKeepsTheHeldHotKey) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    GlobalShortcut shortcut(center);
    Observer observer(shortcut);
    ASSERT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shortcut.isPressed(); }));

    // Only the label differs, K against k, while the code and modifiers are the same. Releasing
    // and grabbing again in mid-press could lose the key's release or record extra changes, which
    // the final list would show.
    EXPECT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("k"))));
    EXPECT_TRUE(shortcut.isPressed());
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shortcut.isPressed(); }));
    settle();
    EXPECT_EQ(observer.seen, (std::vector<bool>{true, false}));
    shortcut.invalidate();
}

TEST(GlobalShortcutX11, SideBySideEachPressReachesOnlyItsOwn) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    GlobalShortcut k(center);
    GlobalShortcut j(center);
    Observer seenK(k);
    Observer seenJ(j);
    ASSERT_TRUE(k.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    ASSERT_TRUE(j.registerChord(chord(KeyCode::j, QStringLiteral("J"))));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}));
    // A single xdotool key is a press and a release, hence two changes. Settling afterwards gives
    // the other shortcut time to react wrongly before its list is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seenJ.seen.size() == 2; }));
    settle();
    EXPECT_TRUE(seenK.seen.empty());

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seenK.seen.size() == 2; }));
    settle();
    // Compared after both chords were typed, so the second one must not have added anything to J's
    // list either.
    EXPECT_EQ(seenK.seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(seenJ.seen, (std::vector<bool>{true, false}));
    k.invalidate();
    j.invalidate();
}

TEST(GlobalShortcutX11, AReleaseCountsWhicheverWindowItIsReportedFor) {
    const auto center = std::make_shared<X11HotKeyCenter>();
    GlobalShortcut shortcut(center);
    ASSERT_TRUE(shortcut.registerChord(chord(KeyCode::k, QStringLiteral("K"))));
    QWindow panel;
    panel.resize(200, 200);
    panel.show();
    // X refuses a keyboard grab for a window that is not viewable yet, so the grab below has to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shortcut.isPressed(); }));
    // As the wheel's panel does while it is shown: the rest of the keys go to the panel.
    ASSERT_TRUE(panel.setKeyboardGrabEnabled(true));
    // The modifiers go up first, so K's own release comes without them in its state, and during
    // the panel's keyboard grab it can be reported for another window than the press was.
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("alt+ctrl")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shortcut.isPressed(); }));
    panel.setKeyboardGrabEnabled(false);
    shortcut.invalidate();
}

TEST(GlobalShortcutX11, LabelsFollowTheDisplaysCurrentLayout) {
    // KeyCode names a position on the keyboard, not a letter: the German layout swaps Y and Z, so
    // the key at z types y there.
    struct Case {
        const char* layout;
        std::optional<QString> zKey;
        std::optional<QString> yKey;
    };
    const Case cases[] = {
        {"us", QStringLiteral("z"), QStringLiteral("y")},
        {"de", QStringLiteral("y"), QStringLiteral("z")},
    };
    // Puts the display's layout back at the end, even when an assertion leaves the test early.
    const KeyboardLayoutScope layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(KeyboardLayoutScope::set({QStringLiteral("-layout"), QString::fromLatin1(c.layout)}));
        // Asked for again after each switch, so an answer kept from the previous layout would fail
        // here.
        const std::optional<XkbKeyCharacters> current = XkbKeyCharacters::currentLayout();
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(current->characters(KeyCode::z), c.zKey);
        EXPECT_EQ(current->characters(KeyCode::y), c.yKey);
    }
}
