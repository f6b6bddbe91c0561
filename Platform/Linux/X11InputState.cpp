#include "X11InputState.h"

#include "ScreenCoordinates.h"
#include "XkbProtocol.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMetaMethod>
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

// Qt's connection hands every event to the application's native filters before Qt reads it.
class X11InputState::StateNotifications final : public QAbstractNativeEventFilter {
public:
    StateNotifications(X11InputState& owner, std::uint8_t firstEvent) : owner_(owner), xkbEvent_(firstEvent) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StateNotifications() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    StateNotifications(const StateNotifications&) = delete;
    StateNotifications& operator=(const StateNotifications&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != xkbEvent_) {
            return false;
        }
        // Every event of the extension has the same type; its own kind follows in the next byte.
        const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (state->xkbType == XCB_XKB_STATE_NOTIFY &&
            (state->changed & (XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_STATE)) != 0) {
            Q_EMIT owner_.modifiersChanged();
        }
        return false;
    }

private:
    X11InputState& owner_;
    std::uint8_t xkbEvent_;
};

X11InputState::X11InputState() = default;

X11InputState::~X11InputState() = default;

void X11InputState::connectNotify(const QMetaMethod& signal) {
    if (signal != QMetaMethod::fromSignal(&InputState::modifiersChanged) || notifications_) {
        return;
    }
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return;
    }
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(x, &xcb_xkb_id);
    if (xkb == nullptr || !xkb->present) {
        return;
    }
    // The state notifications of the core keyboard, whoever has the focus; the other events of the extension
    // keep the selection Qt made.
    xcb_xkb_select_events(x, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, nullptr);
    xcb_flush(x);
    notifications_ = std::make_unique<StateNotifications>(*this, xkb->first_event);
}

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
