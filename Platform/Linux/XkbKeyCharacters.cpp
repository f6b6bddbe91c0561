#include "XkbKeyCharacters.h"

#include "keys/KeyCodeTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace corvelle {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

Context newContext() {
    return Context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
}

// A state of the keymap with no modifier and no lock, in the given layout group.
xkb_state* unmodifiedState(xkb_keymap* keymap, xkb_layout_index_t layout) {
    xkb_state* state = xkb_state_new(keymap);
    if (state != nullptr) {
        xkb_state_update_mask(state, 0, 0, 0, 0, 0, layout);
    }
    return state;
}

} // namespace

void XkbKeyCharacters::StateDeleter::operator()(xkb_state* state) const {
    xkb_state_unref(state);
}

std::optional<XkbKeyCharacters> XkbKeyCharacters::currentLayout() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        application != nullptr ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr ||
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) == 0) {
        return std::nullopt;
    }
    const Context context = newContext();
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (!context || device < 0) {
        return std::nullopt;
    }
    const Keymap keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }
    xkb_state* deviceState = xkb_x11_state_new_from_device(keymap.get(), connection, device);
    if (deviceState == nullptr) {
        return std::nullopt;
    }
    const xkb_layout_index_t layout = xkb_state_serialize_layout(deviceState, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(deviceState);
    xkb_state* state = unmodifiedState(keymap.get(), layout);
    if (state == nullptr) {
        return std::nullopt;
    }
    return XkbKeyCharacters(state);
}

std::optional<XkbKeyCharacters> XkbKeyCharacters::fromNames(const QString& layout, const QString& variant) {
    const Context context = newContext();
    if (!context) {
        return std::nullopt;
    }
    const std::string layoutName = layout.toStdString();
    const std::string variantName = variant.toStdString();
    const xkb_rule_names names{"evdev", "pc105", layoutName.c_str(), variantName.c_str(), ""};
    const Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }
    xkb_state* state = unmodifiedState(keymap.get(), 0);
    if (state == nullptr) {
        return std::nullopt;
    }
    return XkbKeyCharacters(state);
}

std::optional<QString> XkbKeyCharacters::characters(std::uint16_t macKeyCode) const {
    const std::optional<std::uint8_t> keyCode = KeyCodeTable::x11KeyCode(macKeyCode);
    if (!keyCode) {
        return std::nullopt;
    }
    const int length = xkb_state_key_get_utf8(state_.get(), *keyCode, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    xkb_state_key_get_utf8(state_.get(), *keyCode, text.data(), text.size());
    text.resize(static_cast<std::size_t>(length));
    return QString::fromStdString(text);
}

} // namespace corvelle
