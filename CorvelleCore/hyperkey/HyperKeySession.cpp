/*
 * Tracks one hold of the hyper key at a time, from press through the keys typed meanwhile to
 * release, and decides whether the wheel is wanted and whether a double tap should replay the key.
 * Any use of the hold sets used_, which keeps its release from counting as a tap. previousTap_
 * outlives the hold, because a double tap spans two of them. Times passed to press and release
 * must come from the same clock.
 */
#include "hyperkey/HyperKeySession.h"

#include "foundation/Uptime.h"
#include "keys/KeyCode.h"

namespace corvelle {

namespace {
// Relies on the four arrow codes being consecutive, from leftArrow to upArrow.
bool isArrow(std::uint16_t code) {
    return code >= KeyCode::leftArrow && code <= KeyCode::upArrow;
}
} // namespace

void HyperKeySession::press(double time, bool mouseButtonDown, ShortcutModifiers otherModifiers,
                            bool recording) {
    // A repeated press must not restart the hold, or a long hold could pass for a tap.
    if (isHeld_) {
        return;
    }
    isHeld_ = true;
    startedAt_ = time;
    cancelled_ = false;
    // A hold that begins while recording, with a mouse button down or with other modifiers counts
    // as used at once, so it neither requests the wheel nor becomes a tap.
    used_ = recording || mouseButtonDown || !otherModifiers.isEmpty();
    wheelRequested_ = configuration_.wheelTrigger == HyperWheelTrigger::key && !used_;
    if (used_) {
        previousTap_.reset();
    }
}

bool HyperKeySession::release(double time) {
    if (!isHeld_) {
        return false;
    }
    bool replay = false;
    // A used hold, a clock that ran backwards or a hold that is too long also forgets the earlier
    // tap, so the next tap starts a new pair.
    if (used_ || time < startedAt_ || !Uptime::isWithin(time - startedAt_, tapDuration)) {
        previousTap_.reset();
    } else if (!configuration_.enabled || !configuration_.doubleTapOriginalKey || !previousTap_) {
        // Taps are remembered even when no double tap can be reported.
        previousTap_ = time;
    } else if (*previousTap_ <= time && Uptime::isWithin(time - *previousTap_, doubleTapInterval)) {
        // Clearing the tap keeps a third quick tap from replaying again; it only starts the next
        // pair.
        previousTap_.reset();
        replay = true;
    } else {
        // This tap came too late to complete the pair, so it becomes the first of a new one.
        previousTap_ = time;
    }
    isHeld_ = false;
    wheelRequested_ = false;
    cancelled_ = false;
    return replay;
}

HyperKeySession::KeyAction HyperKeySession::keyDown(std::uint16_t code, bool isRepeat, bool wheelVisible,
                                                    std::optional<std::uint16_t> cancelKeyCode,
                                                    bool recording) {
    if (!isHeld_) {
        return KeyAction::ordinary;
    }
    if (recording) {
        return withdraw(KeyAction::shortcut);
    }
    if (code == KeyCode::space && configuration_.wheelTrigger == HyperWheelTrigger::keyAndSpace) {
        // A withdrawn request cannot come back within the same hold.
        if (!isRepeat && !used_ && !cancelled_) {
            wheelRequested_ = true;
        }
        // The space is consumed even when it repeats or comes after a withdrawal, so it never
        // reaches the application during a hold.
        used_ = true;
        previousTap_.reset();
        return KeyAction::consume;
    }
    if (code == KeyCode::escape) {
        // Escape is swallowed only if there is a wheel to close; otherwise it goes out as a hyper
        // shortcut.
        return withdraw(wheelVisible || wheelRequested_ ? KeyAction::consume : KeyAction::shortcut);
    }
    // An absent cancel key never equals a code, so this branch is skipped without one.
    if (cancelKeyCode == code && wheelVisible) {
        return withdraw(KeyAction::consume);
    }
    // A requested wheel counts before it is visible, so an early arrow still selects in it instead
    // of becoming a shortcut.
    if ((wheelVisible || wheelRequested_) && isArrow(code)) {
        used_ = true;
        previousTap_.reset();
        return KeyAction::wheel;
    }
    return withdraw(KeyAction::shortcut);
}

HyperKeySession::KeyAction HyperKeySession::withdraw(KeyAction answer) {
    cancelWheel();
    return answer;
}

// Ends the request for the rest of this hold but leaves the key held; only release or reset ends
// the hold.
void HyperKeySession::cancelWheel() {
    wheelRequested_ = false;
    used_ = true;
    cancelled_ = true;
    previousTap_.reset();
}

// Marks the hold as used without withdrawing the wheel request, unlike cancelWheel.
void HyperKeySession::usedWheel() {
    used_ = true;
    previousTap_.reset();
}

void HyperKeySession::interruptTapSequence() {
    previousTap_.reset();
}

// Drops the hold and the remembered tap, so a release arriving afterwards is ignored.
void HyperKeySession::reset() {
    isHeld_ = false;
    wheelRequested_ = false;
    used_ = false;
    cancelled_ = false;
    startedAt_ = 0;
    previousTap_.reset();
}

} // namespace corvelle
