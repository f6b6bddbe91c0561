/*
 * Turns virtual key codes into Qt key events and delivers them synchronously to the target. Each
 * event is sent before the held keys or the Caps Lock toggle change, because its native modifiers
 * describe the moment before it; a Shift press therefore lacks the Shift bit, and the Shift
 * release still has it.
 */
#include "hyperkey/SimulatedKeyboard.h"

#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace corvelle::test {

namespace {

// Zero marks a key that is not tracked as held. Caps Lock lands there too, since its mask follows
// a toggle and not the key being down.
std::uint32_t x11Mask(std::uint16_t keyCode) {
    switch (keyCode) {
    case KeyCode::rightCommand:
    case KeyCode::command:
        return KeyCodeTable::x11Mod4Mask;
    case KeyCode::shift:
    case KeyCode::rightShift:
        return KeyCodeTable::x11ShiftMask;
    case KeyCode::option:
    case KeyCode::rightOption:
        return KeyCodeTable::x11Mod1Mask;
    case KeyCode::control:
    case KeyCode::rightControl:
        return KeyCodeTable::x11ControlMask;
    default:
        return 0;
    }
}

// Num Lock on, as on many desktops; it is not a chord modifier.
constexpr std::uint32_t mod2Mask = 16;

} // namespace

bool SimulatedKeyboard::press(std::uint16_t keyCode, const QString& text) {
    const bool accepted = send(true, *KeyCodeTable::x11KeyCode(keyCode), text, false);
    if (x11Mask(keyCode) != 0) {
        heldModifierKeys_.insert(keyCode);
    }
    if (keyCode == KeyCode::capsLock) {
        capsLockOn_ = !capsLockOn_;
    }
    return accepted;
}

bool SimulatedKeyboard::release(std::uint16_t keyCode) {
    const bool accepted = send(false, *KeyCodeTable::x11KeyCode(keyCode), {}, false);
    heldModifierKeys_.erase(keyCode);
    return accepted;
}

// Bypasses press and release, so the held modifiers and the Caps Lock toggle stay as they are.
void SimulatedKeyboard::repeat(std::uint16_t keyCode, const QString& text) {
    send(false, *KeyCodeTable::x11KeyCode(keyCode), {}, true);
    send(true, *KeyCodeTable::x11KeyCode(keyCode), text, true);
}

bool SimulatedKeyboard::pressNative(std::uint32_t x11KeyCode) {
    return send(true, x11KeyCode, {}, false);
}

bool SimulatedKeyboard::releaseNative(std::uint32_t x11KeyCode) {
    return send(false, x11KeyCode, {}, false);
}

bool SimulatedKeyboard::send(bool press, std::uint32_t x11KeyCode, const QString& text, bool autoRepeat) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                    x11KeyCode, 0, state(), text, autoRepeat);
    // Events start out accepted; without this, a target that left the event untouched would count
    // as having accepted it.
    event.ignore();
    QCoreApplication::sendEvent(target_, &event);
    return event.isAccepted();
}

std::uint32_t SimulatedKeyboard::state() const {
    std::uint32_t state = mod2Mask;
    // Two held Shift keys are two entries with one mask, so releasing one keeps the bit set.
    for (const std::uint16_t keyCode : heldModifierKeys_) {
        state |= x11Mask(keyCode);
    }
    if (capsLockOn_) {
        state |= KeyCodeTable::x11LockMask;
    }
    return state;
}

} // namespace corvelle::test
