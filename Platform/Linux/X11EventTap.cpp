#include "X11EventTap.h"

#include "X11Connection.h"
#include "X11HotKeyCenter.h"
#include "X11InputState.h"
#include "XkbProtocol.h"
#include "foundation/Uptime.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace corvelle {

namespace {

constexpr std::uint32_t f18Keysym = 0xffcf;
constexpr std::uint8_t lockMask = 2;
// The auxiliary control button of a Caps Lock toggle, and its key-down data.
constexpr std::int16_t auxiliaryControlButton = 8;
constexpr std::int64_t capsLockDownData = 0x40A00;
// The hot-key signature of the reserved chords: "Crvh".
constexpr std::uint32_t reservedSignature = 0x43727668;
// Codes outside the table reach the filter as this, which no key has.
constexpr std::uint16_t unknownKey = 0xFFFF;

constexpr std::uint32_t rawEvents =
    XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
    XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;

struct ModifierKeysyms {
    std::uint64_t flag;
    std::uint32_t left;
    std::uint32_t right;
};
// Shift, Control, Alt and Super, as the modifiers are mapped on this desktop.
constexpr ModifierKeysyms modifierKeysyms[] = {
    {EventFlags::shift, 0xffe1, 0xffe2},
    {EventFlags::control, 0xffe3, 0xffe4},
    {EventFlags::option, 0xffe9, 0xffea},
    {EventFlags::command, 0xffeb, 0xffec},
};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

bool isModifierKey(std::uint16_t code) {
    switch (code) {
    case KeyCode::shift:
    case KeyCode::rightShift:
    case KeyCode::control:
    case KeyCode::rightControl:
    case KeyCode::option:
    case KeyCode::rightOption:
    case KeyCode::command:
    case KeyCode::rightCommand:
    case KeyCode::capsLock:
        return true;
    default:
        return false;
    }
}

std::uint64_t uptimeNanoseconds() {
    return static_cast<std::uint64_t>(std::llround(Uptime::now() * 1e9));
}

bool isKeymapChange(const xcb_generic_event_t* event, std::uint8_t xkbEvent) {
    const auto* xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
    return (event->response_type & 0x7F) == xkbEvent && xkb->xkbType == XCB_XKB_MAP_NOTIFY;
}

void setMask(xcb_connection_t* x, xcb_window_t root, std::uint32_t events) {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, events};
    xcb_input_xi_select_events(x, root, 1, &mask.head);
    xcb_flush(x);
}

} // namespace

class X11EventTap::Tap final : public SessionTap {
public:
    Tap(X11EventTap& owner, std::uint64_t mask, Callback callback)
        : owner_(owner), mask_(mask), callback_(std::move(callback)),
          notifier_(xcb_get_file_descriptor(owner.connection_->get()), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
        setMask(owner_.connection_->get(), owner_.connection_->root(), rawEvents);
        owner_.tap_ = this;
    }
    ~Tap() override {
        disable();
        owner_.tap_ = nullptr;
    }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    bool isEnabled() const override { return enabled_ && owner_.connection_->isUsable(); }

    // Through the application's connection, whose hot-key centre grabs every lock variant: a grabbed chord
    // goes to the program, which drops it, and never to the focused application.
    void reserveChords(const std::vector<KeyChord>& chords) override {
        releaseChords();
        for (const KeyChord& chord : chords) {
            if (!chord.key) {
                continue;
            }
            const HotKeyID id{reservedSignature, static_cast<std::uint32_t>(reserved_.size())};
            if (const std::optional<HotKeyCenter::HotKeyRef> ref =
                    grabs_.registerHotKey(chord.key->code, chord.modifiers.carbonFlags(), id)) {
                reserved_.push_back(*ref);
            }
        }
    }
    void disable() override {
        if (!enabled_) {
            return;
        }
        enabled_ = false;
        releaseChords();
        notifier_.setEnabled(false);
        if (owner_.connection_->isUsable()) {
            setMask(owner_.connection_->get(), owner_.connection_->root(), 0);
        }
    }

    // Events that a reply brought in stay in the connection's queue, where the socket gives no word of them.
    void readSoon() {
        QTimer::singleShot(0, &notifier_, [this] { readEvents(); });
    }

    void readEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(owner_.connection_->get())) {
            if (enabled_) {
                handle(event);
            }
            std::free(event);
        }
        if (!owner_.connection_->isUsable()) {
            notifier_.setEnabled(false);
        }
    }

    void handle(const xcb_generic_event_t* event);

private:
    void releaseChords() {
        for (const HotKeyCenter::HotKeyRef ref : reserved_) {
            grabs_.unregisterHotKey(ref);
        }
        reserved_.clear();
    }
    void deliver(std::uint32_t type, std::uint16_t code, bool autorepeat);
    void key(std::uint8_t keycode, bool down);
    void button(std::uint32_t button, bool down);
    std::uint64_t flags() const { return X11InputState::flagsOfKeys(keysDown_); }

public:
    const X11HeldKeys& keysDown() const { return keysDown_; }

private:
    X11EventTap& owner_;
    std::uint64_t mask_;
    Callback callback_;
    QSocketNotifier notifier_;
    bool enabled_ = true;
    // What the session holds, as the raw events told, our own posts left out.
    X11HeldKeys keysDown_;
    std::uint32_t buttons_ = 0;
    X11HotKeyCenter grabs_;
    std::vector<HotKeyCenter::HotKeyRef> reserved_;
};

void X11EventTap::Tap::handle(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7F;
    if (isKeymapChange(event, owner_.xkbEvent_)) {
        owner_.keymapChanged();
        return;
    }
    if (type != XCB_GE_GENERIC) {
        return;
    }
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != owner_.inputOpcode_) {
        return;
    }
    const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
        key(static_cast<std::uint8_t>(raw->detail), true);
        break;
    case XCB_INPUT_RAW_KEY_RELEASE:
        key(static_cast<std::uint8_t>(raw->detail), false);
        break;
    case XCB_INPUT_RAW_BUTTON_PRESS:
        button(raw->detail, true);
        break;
    case XCB_INPUT_RAW_BUTTON_RELEASE:
        button(raw->detail, false);
        break;
    case XCB_INPUT_RAW_MOTION:
        deliver((buttons_ & InputState::leftButton) != 0    ? EventRecord::leftMouseDragged
                : (buttons_ & InputState::rightButton) != 0 ? EventRecord::rightMouseDragged
                : (buttons_ & InputState::otherButton) != 0 ? EventRecord::otherMouseDragged
                                                            : EventRecord::mouseMoved,
                0, false);
        break;
    default:
        break;
    }
}

void X11EventTap::Tap::key(std::uint8_t keycode, bool down) {
    int& pending = down ? owner_.pendingPresses_[keycode] : owner_.pendingReleases_[keycode];
    if (pending > 0) {
        --pending;
        return;
    }
    const bool autorepeat = down && keysDown_.test(keycode);
    keysDown_.set(keycode, down);
    std::uint16_t code = KeyCodeTable::macKeyCode(keycode).value_or(unknownKey);
    // The remapped Caps Lock, like any key bound to F18, is F18.
    if (xcb_key_symbols_get_keysym(owner_.symbols_, keycode, 0) == f18Keysym) {
        code = KeyCode::f18;
    }
    if (isModifierKey(code)) {
        if (!autorepeat) {
            deliver(EventRecord::flagsChanged, code, false);
        }
        return;
    }
    deliver(down ? EventRecord::keyDown : EventRecord::keyUp, code, autorepeat);
}

void X11EventTap::Tap::button(std::uint32_t button, bool down) {
    if (button >= 4 && button <= 7) {
        if (down) {
            deliver(EventRecord::scrollWheel, 0, false);
        }
        return;
    }
    const std::uint32_t bit = button == 1   ? InputState::leftButton
                              : button == 3 ? InputState::rightButton
                                            : InputState::otherButton;
    buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
    const std::uint32_t type =
        bit == InputState::leftButton    ? (down ? EventRecord::leftMouseDown : EventRecord::leftMouseUp)
        : bit == InputState::rightButton ? (down ? EventRecord::rightMouseDown : EventRecord::rightMouseUp)
                                         : (down ? EventRecord::otherMouseDown : EventRecord::otherMouseUp);
    deliver(type, 0, false);
}

void X11EventTap::Tap::deliver(std::uint32_t type, std::uint16_t code, bool autorepeat) {
    if ((mask_ & maskBit(type)) == 0) {
        return;
    }
    EventRecord record;
    record.type = type;
    record.keyCode = code;
    record.autorepeat = autorepeat;
    record.flags = flags();
    record.timestamp = uptimeNanoseconds();
    // The answer cannot be carried out on X11; see the class comment.
    static_cast<void>(callback_(type, record));
}

X11EventTap::X11EventTap(std::shared_ptr<X11Connection> connection, std::shared_ptr<X11HeldKeys> held)
    : connection_(std::move(connection)), held_(std::move(held)) {
    xcb_connection_t* x = connection_->get();
    symbols_ = xcb_key_symbols_alloc(x);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(x, &xcb_input_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(x, &xcb_test_id);
    if (input == nullptr || !input->present || test == nullptr || !test->present) {
        return;
    }
    inputOpcode_ = input->major_opcode;
    const auto version =
        reply(xcb_input_xi_query_version_reply(x, xcb_input_xi_query_version(x, 2, 2), nullptr));
    const auto xkb = reply(xcb_xkb_use_extension_reply(x, xcb_xkb_use_extension(x, 1, 0), nullptr));
    xkbEvent_ = xcb_get_extension_data(x, &xcb_xkb_id)->first_event;
    // A client of the keyboard extension hears of keymap changes through it, no longer through the core
    // event.
    xcb_xkb_select_events(x, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_MAP_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_MAP_NOTIFY, XCB_XKB_MAP_PART_KEY_SYMS, XCB_XKB_MAP_PART_KEY_SYMS,
                          nullptr);
    hasExtensions_ =
        version &&
        (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1)) && xkb &&
        xkb->supported;
}

X11EventTap::~X11EventTap() {
    xcb_key_symbols_free(symbols_);
}

std::unique_ptr<SessionTap> X11EventTap::createSessionTap(std::uint64_t eventMask, Callback callback) {
    if (!hasExtensions_ || tap_ != nullptr || !connection_->isUsable()) {
        return nullptr;
    }
    pendingPresses_.fill(0);
    pendingReleases_.fill(0);
    return std::make_unique<Tap>(*this, eventMask, std::move(callback));
}

bool X11EventTap::mayCreateTapLater() const {
    return hasExtensions_ && connection_->isUsable();
}

bool X11EventTap::post(const EventRecord& event, Location) {
    if (!hasExtensions_ || !connection_->isUsable()) {
        return false;
    }
    if (tap_ == nullptr) {
        // Nobody reads this connection's events: the keymap changes they announce are taken in here.
        while (xcb_generic_event_t* queued = xcb_poll_for_queued_event(connection_->get())) {
            if (isKeymapChange(queued, xkbEvent_)) {
                keymapChanged();
            }
            std::free(queued);
        }
    }
    bool posted = true;
    switch (event.type) {
    case EventRecord::flagsChanged:
        if (event.keyCode == KeyCode::command) {
            // How a synthetic modifier event is made (EventRecord::syntheticModifierEvent).
            posted = postModifiers(event.flags);
        } else if (const std::optional<std::uint8_t> keycode = KeyCodeTable::x11KeyCode(event.keyCode)) {
            fakeKey(*keycode, (event.flags & EventFlags::deviceBit(event.keyCode)) != 0);
        } else {
            posted = false;
        }
        break;
    case EventRecord::keyDown:
    case EventRecord::keyUp:
        if (const std::optional<std::uint8_t> keycode = KeyCodeTable::x11KeyCode(event.keyCode)) {
            fakeKey(*keycode, event.type == EventRecord::keyDown);
        } else {
            posted = false;
        }
        break;
    case EventRecord::systemDefined:
        // The lock toggles on the press, as the key's own press would.
        posted =
            event.subtype != auxiliaryControlButton || event.data != capsLockDownData || toggleCapsLock();
        break;
    default:
        posted = false;
        break;
    }
    xcb_flush(connection_->get());
    if (tap_ != nullptr) {
        tap_->readSoon();
    }
    return posted && connection_->isUsable();
}

bool X11EventTap::postModifiers(std::uint64_t flags) {
    const std::optional<X11HeldKeys> down = keysDown();
    if (!down) {
        return false;
    }
    if (!modifierKeycodes_) {
        // Looked up once per keymap: a lookup walks the whole keymap.
        modifierKeycodes_.emplace();
        for (std::size_t index = 0; index < std::size(modifierKeysyms); ++index) {
            (*modifierKeycodes_)[index] = {keycodeOf(modifierKeysyms[index].left),
                                           keycodeOf(modifierKeysyms[index].right)};
        }
    }
    bool released = false;
    for (std::size_t index = 0; index < std::size(modifierKeysyms); ++index) {
        const ModifierKeysyms& modifier = modifierKeysyms[index];
        const auto [left, right] = (*modifierKeycodes_)[index];
        if ((flags & modifier.flag) != 0) {
            const bool isDown = (left && down->test(*left)) || (right && down->test(*right));
            if (!isDown && left) {
                fakeKey(*left, true);
            }
            continue;
        }
        for (const std::optional<std::uint8_t>& keycode : {left, right}) {
            // Ours, or, where no tap runs (in the watchdog), down at the server: left by the copy of the
            // program that has ended.
            const bool stuck = keycode && tap_ == nullptr && down->test(*keycode);
            if (keycode && (held_->test(*keycode) || stuck)) {
                fakeKey(*keycode, false);
                released = true;
            }
        }
    }
    if (released) {
        // Carried out before this returns: the input state asks on another connection, which the server may
        // serve first, and a key it still finds down would count as held by the user.
        xcb_connection_t* x = connection_->get();
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    }
    return true;
}

bool X11EventTap::toggleCapsLock() {
    xcb_connection_t* x = connection_->get();
    const auto state =
        reply(xcb_xkb_get_state_reply(x, xcb_xkb_get_state(x, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!state) {
        return false;
    }
    const std::uint8_t locked = (state->lockedMods & lockMask) ^ lockMask;
    xcb_generic_error_t* error = xcb_request_check(
        x, xcb_xkb_latch_lock_state_checked(x, XCB_XKB_ID_USE_CORE_KBD, lockMask, locked, 0, 0, 0, 0, 0));
    std::free(error);
    return error == nullptr;
}

void X11EventTap::fakeKey(std::uint8_t keycode, bool down) {
    held_->set(keycode, down);
    // Only a running tap hears of its posts.
    if (tap_ != nullptr) {
        ++(down ? pendingPresses_ : pendingReleases_)[keycode];
    }
    xcb_test_fake_input(connection_->get(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
}

void X11EventTap::keymapChanged() {
    // A fresh table: one whose first request is still unanswered would keep the keymap from before.
    xcb_key_symbols_free(symbols_);
    symbols_ = xcb_key_symbols_alloc(connection_->get());
    modifierKeycodes_.reset();
}

std::optional<std::uint8_t> X11EventTap::keycodeOf(std::uint32_t keysym) {
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols_, keysym), &std::free);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL) {
        return std::nullopt;
    }
    return *keycodes;
}

std::optional<X11HeldKeys> X11EventTap::keysDown() {
    // A running tap knows without asking the server, which keeps a post free of round trips.
    if (tap_ != nullptr) {
        return tap_->keysDown();
    }
    xcb_connection_t* x = connection_->get();
    const auto keys = reply(xcb_query_keymap_reply(x, xcb_query_keymap(x), nullptr));
    if (!keys) {
        return std::nullopt;
    }
    X11HeldKeys down;
    for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
        down.set(keycode, (keys->keys[keycode / 8] & (1u << (keycode % 8))) != 0);
    }
    return down & ~*held_;
}

} // namespace corvelle
