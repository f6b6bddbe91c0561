#pragma once

#include "keys/KeyCodeTable.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

namespace corvelle::test {

// Presses through the XTEST extension on a connection of its own, exactly the keycodes asked for, and
// releases whatever it still holds at the end.
class FakeInput {
public:
    FakeInput() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~FakeInput() {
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

    // By the X11 keycode itself, whatever key it is bound to now.
    void keycode(std::uint8_t keycode, bool down) {
        send(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, 0, 0);
    }
    void key(std::uint16_t macCode, bool down) {
        send(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, *KeyCodeTable::x11KeyCode(macCode), 0, 0);
        down ? (void)keys_.insert(macCode) : (void)keys_.erase(macCode);
    }
    void button(std::uint8_t button, bool down) {
        send(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, 0, 0);
        down ? (void)buttons_.insert(button) : (void)buttons_.erase(button);
    }
    void move(std::int16_t x, std::int16_t y) { send(XCB_MOTION_NOTIFY, 0, x, y); }

private:
    // Returns once the server has carried the request out.
    void send(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, x, y, 0);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::set<std::uint16_t> keys_;
    std::set<std::uint8_t> buttons_;
};

} // namespace corvelle::test
