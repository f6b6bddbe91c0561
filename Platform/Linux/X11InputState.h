#pragma once

#include "InputState.h"

#include <memory>

namespace corvelle {

// The key and pointer state of the application's X11 connection: the keymap for keys and modifiers (the
// modifier keys that are down, not the server's logical modifier state), the pointer query for buttons and
// position. Without an X11 session nothing is held and the pointer is at the origin. Changes of the modifiers
// come from the keyboard extension's state notifications on the same connection.
class X11InputState final : public InputState {
public:
    X11InputState();
    ~X11InputState() override;

    std::uint64_t modifierFlags() override;
    bool isKeyDown(std::uint16_t code) override;
    std::uint32_t pressedMouseButtons() override;
    QPointF pointerLocation() override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    class StateNotifications;
    std::unique_ptr<StateNotifications> notifications_;
};

} // namespace corvelle
