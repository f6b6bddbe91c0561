#include "X11InputState.h"

#include "ScreenCoordinates.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace corvelle {

namespace {

using Keymap = std::array<std::uint8_t, 32>;

// Looked up on every call: the application object, and with it the connection, may come after this object.
xcb_connection_t* connection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::optional<Keymap> keymap() {
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> reply(
        xcb_query_keymap_reply(x, xcb_query_keymap(x), nullptr), &std::free);
    if (!reply) {
        return std::nullopt;
    }
    Keymap keys{};
    std::copy(std::begin(reply->keys), std::end(reply->keys), keys.begin());
    return keys;
}

bool isDown(const Keymap& keys, std::uint16_t code) {
    const std::optional<std::uint8_t> x11 = KeyCodeTable::x11KeyCode(code);
    return x11 && (keys[*x11 / 8] & (1u << (*x11 % 8))) != 0;
}

std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> queryPointer() {
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return {nullptr, &std::free};
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    return {xcb_query_pointer_reply(x, xcb_query_pointer(x, root), nullptr), &std::free};
}

} // namespace

std::uint64_t X11InputState::modifierFlags() {
    const std::optional<Keymap> keys = keymap();
    if (!keys) {
        return 0;
    }
    struct Key {
        std::uint16_t code;
        std::uint64_t flags;
    };
    constexpr Key modifierKeys[] = {
        {KeyCode::shift, EventFlags::shift},
        {KeyCode::rightShift, EventFlags::shift},
        {KeyCode::control, EventFlags::control},
        {KeyCode::rightControl, EventFlags::control | EventFlags::rightControl},
        {KeyCode::option, EventFlags::option},
        {KeyCode::rightOption, EventFlags::option | EventFlags::rightOption},
        {KeyCode::command, EventFlags::command},
        {KeyCode::rightCommand, EventFlags::command | EventFlags::rightCommand},
        {KeyCode::capsLock, InputState::capsLockKeyDown},
    };
    std::uint64_t flags = 0;
    for (const Key& key : modifierKeys) {
        if (isDown(*keys, key.code)) {
            flags |= key.flags;
        }
    }
    return flags;
}

bool X11InputState::isKeyDown(std::uint16_t code) {
    const std::optional<Keymap> keys = keymap();
    return keys && isDown(*keys, code);
}

std::uint32_t X11InputState::pressedMouseButtons() {
    const auto pointer = queryPointer();
    if (!pointer) {
        return 0;
    }
    std::uint32_t buttons = 0;
    if (pointer->mask & XCB_BUTTON_MASK_1) {
        buttons |= leftButton;
    }
    if (pointer->mask & XCB_BUTTON_MASK_3) {
        buttons |= rightButton;
    }
    if (pointer->mask & XCB_BUTTON_MASK_2) {
        buttons |= otherButton;
    }
    return buttons;
}

QPointF X11InputState::pointerLocation() {
    const auto pointer = queryPointer();
    if (!pointer) {
        return {};
    }
    return ScreenCoordinates::fromNativePixels({pointer->root_x, pointer->root_y});
}

} // namespace corvelle
