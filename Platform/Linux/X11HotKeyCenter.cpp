#include "X11HotKeyCenter.h"

#include "XkbProtocol.h"
#include "keys/KeyCodeTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace corvelle {

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

xcb_connection_t* qtConnection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Repeats of a held key arrive as presses without releases in between, so holding a hot key is one press.
void useDetectableAutoRepeat(xcb_connection_t* connection) {
    const auto extension = reply(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    if (!extension || !extension->supported) {
        return;
    }
    constexpr std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    reply(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr));
}

} // namespace

X11HotKeyCenter::X11HotKeyCenter() : connection_(qtConnection()) {
    if (connection_ == nullptr) {
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    useDetectableAutoRepeat(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyCenter::~X11HotKeyCenter() {
    if (connection_ == nullptr) {
        return;
    }
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    for (const auto& [ref, grab] : grabs_) {
        ungrab(grab.keyCode, grab.variants);
    }
    xcb_flush(connection_);
}

// The modifier that the modifier map assigns to a Num Lock key; 0 when none has it.
std::uint16_t X11HotKeyCenter::numLockMask() const {
    const auto mapping =
        reply(xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    const auto numLockCodes = reply(xcb_key_symbols_get_keycode(symbols, numLockKeysym));
    xcb_key_symbols_free(symbols);
    if (!mapping || !numLockCodes) {
        return 0;
    }
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* numLock = numLockCodes.get(); code != 0 && *numLock != 0; ++numLock) {
                if (*numLock == code) {
                    return static_cast<std::uint16_t>(1U << modifier);
                }
            }
        }
    }
    return 0;
}

std::vector<std::uint16_t> X11HotKeyCenter::lockVariants(std::uint16_t modifiers) const {
    const std::uint16_t numLock = numLockMask();
    std::vector<std::uint16_t> variants;
    for (const std::uint16_t locks : {std::uint16_t{0}, KeyCodeTable::x11LockMask, numLock,
                                      static_cast<std::uint16_t>(KeyCodeTable::x11LockMask | numLock)}) {
        const auto variant = static_cast<std::uint16_t>(modifiers | locks);
        if (std::find(variants.begin(), variants.end(), variant) == variants.end()) {
            variants.push_back(variant);
        }
    }
    return variants;
}

std::optional<HotKeyCenter::HotKeyRef>
X11HotKeyCenter::registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id) {
    const std::optional<std::uint8_t> x11Key = KeyCodeTable::x11KeyCode(keyCode);
    const std::optional<std::uint16_t> modifiers = KeyCodeTable::x11Modifiers(carbonModifiers);
    if (connection_ == nullptr || !x11Key || !modifiers) {
        return std::nullopt;
    }
    const bool ours = std::any_of(grabs_.begin(), grabs_.end(), [&](const auto& entry) {
        return entry.second.keyCode == *x11Key && entry.second.modifiers == *modifiers;
    });
    if (ours) {
        return std::nullopt;
    }

    const std::vector<std::uint16_t> variants = lockVariants(*modifiers);
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : variants) {
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, variant, *x11Key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    std::vector<std::uint16_t> taken;
    bool refused = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // BadAccess: another client holds this variant. Any other error leaves no grab either.
        if (reply(xcb_request_check(connection_, cookies[i]))) {
            refused = true;
        } else {
            taken.push_back(variants[i]);
        }
    }
    if (refused) {
        ungrab(*x11Key, taken);
        xcb_flush(connection_);
        return std::nullopt;
    }

    const HotKeyRef ref = nextRef_++;
    grabs_.emplace(ref, Grab{*x11Key, *modifiers, variants, id, false});
    return ref;
}

void X11HotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    const auto found = grabs_.find(ref);
    if (found == grabs_.end()) {
        return;
    }
    ungrab(found->second.keyCode, found->second.variants);
    xcb_flush(connection_);
    grabs_.erase(found);
}

void X11HotKeyCenter::ungrab(std::uint8_t keyCode, const std::vector<std::uint16_t>& variants) const {
    for (const std::uint16_t variant : variants) {
        xcb_ungrab_key(connection_, keyCode, root_, variant);
    }
}

bool X11HotKeyCenter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    std::optional<HotKeyEvent> hotKeyEvent;
    for (auto& [ref, grab] : grabs_) {
        if (grab.keyCode != key->detail) {
            continue;
        }
        if (type == XCB_KEY_PRESS) {
            // A press comes from the grab, so on the root window with exactly the chord's modifiers; a repeat
            // of a held key is no new press.
            const bool matches =
                key->event == root_ && (key->state & KeyCodeTable::x11ChordMask) == grab.modifiers;
            if (matches && !grab.held) {
                grab.held = true;
                hotKeyEvent = HotKeyEvent{HotKeyEvent::pressed, grab.id};
                break;
            }
        } else if (grab.held) {
            // The release may be reported to a window of ours that grabbed the keyboard meanwhile, and its
            // modifiers may be up already.
            grab.held = false;
            hotKeyEvent = HotKeyEvent{HotKeyEvent::released, grab.id};
            break;
        }
    }
    if (hotKeyEvent) {
        deliver(*hotKeyEvent);
    }
    return false;
}

} // namespace corvelle
