/*
 * Compares what X11InputState reads with input produced through XTEST on a separate connection.
 * FakeInput returns from a request only when the server has handled it, so state can be queried
 * right after a press, without waiting. The announcements of modifier changes are different: they
 * come as signals, and that test waits for them. A key left down would show up in the next test's
 * readings, which is why FakeInput remembers what it holds and lets go of it in its destructor.
 */
#include "EventLoopWait.h"
#include "Linux/X11InputState.h"
#include "QtPrinters.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

using namespace corvelle;

namespace {

// Presses through the XTEST extension on a connection of its own, exactly the keycodes asked for, and
// releases whatever it still holds at the end.
class FakeInput {
public:
    FakeInput() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~FakeInput() {
        // The loop runs over a copy, because key() erases from `keys_` while it goes on. The
        // buttons below need the same.
        for (const std::uint16_t code : std::set(keys_)) {
            key(code, false);
        }
        for (const std::uint8_t button : std::set(buttons_)) {
            this->button(button, false);
        }
        xcb_disconnect(connection_);
    }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // `macCode` has to be a code that the table maps to an X keycode.
    void key(std::uint16_t macCode, bool down) {
        send(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, *KeyCodeTable::x11KeyCode(macCode), 0, 0);
        down ? (void)keys_.insert(macCode) : (void)keys_.erase(macCode);
    }
    void button(std::uint8_t button, bool down) {
        send(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, 0, 0);
        down ? (void)buttons_.insert(button) : (void)buttons_.erase(button);
    }
    // For a motion, the detail 0 makes x and y absolute positions on the root window, not a
    // distance to move.
    void move(std::int16_t x, std::int16_t y) { send(XCB_MOTION_NOTIFY, 0, x, y); }

private:
    // Returns once the server has carried the request out.
    void send(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, x, y, 0);
        // XTEST input has no reply of its own. The server handles a connection's requests in
        // order, so the reply to this later one shows that the input has been carried out.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::set<std::uint16_t> keys_;
    std::set<std::uint8_t> buttons_;
};

} // namespace

TEST(X11InputState, ReadsTheKeysThatArePhysicallyDown) {
    FakeInput fake;
    X11InputState input;
    EXPECT_EQ(input.modifierFlags(), 0u);

    fake.key(KeyCode::shift, true);
    fake.key(KeyCode::rightControl, true);
    fake.key(KeyCode::a, true);
    // The right Control key sets the general Control bit as well as its own. isKeyDown() does keep
    // the sides apart: below, `rightControl` is down and `control` is not.
    EXPECT_EQ(input.modifierFlags(), EventFlags::shift | EventFlags::control | EventFlags::rightControl);
    EXPECT_TRUE(input.isKeyDown(KeyCode::a));
    EXPECT_TRUE(input.isKeyDown(KeyCode::rightControl));
    EXPECT_FALSE(input.isKeyDown(KeyCode::control));

    fake.key(KeyCode::shift, false);
    fake.key(KeyCode::rightControl, false);
    fake.key(KeyCode::a, false);
    fake.key(KeyCode::rightCommand, true);
    fake.key(KeyCode::option, true);
    fake.key(KeyCode::capsLock, true);
    EXPECT_EQ(input.modifierFlags(), EventFlags::command | EventFlags::rightCommand | EventFlags::option |
                                         InputState::capsLockKeyDown);
    EXPECT_FALSE(input.isKeyDown(KeyCode::a));

    // A second press turns the server's Caps Lock back off for the tests that follow.
    fake.key(KeyCode::capsLock, false);
    fake.key(KeyCode::capsLock, true);
    fake.key(KeyCode::capsLock, false);
    EXPECT_EQ(input.modifierFlags(), EventFlags::command | EventFlags::rightCommand | EventFlags::option);
}

TEST(X11InputState, ButtonsAndPointerInUpwardPoints) {
    FakeInput fake;
    X11InputState input;
    fake.move(100, 50);
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    // The height is counted up from the bottom edge: on a screen 1000 high, a pointer 50 below the
    // top is at 950.
    EXPECT_EQ(input.pointerLocation(), QPointF(100, height - 50));

    EXPECT_EQ(input.pressedMouseButtons(), 0u);
    // X numbers the right button 3 and the left one 1.
    fake.button(3, true);
    EXPECT_EQ(input.pressedMouseButtons(), InputState::rightButton);
    fake.button(1, true);
    EXPECT_EQ(input.pressedMouseButtons(), InputState::rightButton | InputState::leftButton);
}

TEST(X11InputState, AnnouncesChangesOfTheModifiersAndNotOfOtherKeys) {
    FakeInput fake;
    X11InputState input;
    // The modifiers at each announcement. Events of earlier tests may still be on their way; once this test's
    // first change has been announced, every earlier event has been seen.
    std::vector<std::uint64_t> seen;
    // Each entry is the state at the moment the signal is handled, not necessarily the one that
    // caused it. The steps below therefore wait for one change before making the next.
    QObject::connect(&input, &InputState::modifiersChanged, [&] { seen.push_back(input.modifierFlags()); });

    fake.key(KeyCode::command, true);
    EXPECT_TRUE(test::waitUntil([&] { return !seen.empty() && seen.back() == EventFlags::command; }));
    seen.clear();
    fake.key(KeyCode::command, false);
    EXPECT_TRUE(test::waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::uint64_t>{0});

    fake.key(KeyCode::a, true);
    fake.key(KeyCode::a, false);
    fake.key(KeyCode::shift, true);
    EXPECT_TRUE(test::waitUntil([&] { return seen.size() >= 2; }));
    // `seen` was not cleared, so the 0 is still the release of Command. An announcement for the
    // letter would have come between it and Shift and made the lists differ.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, EventFlags::shift})) << "the letter is no modifier";
}
