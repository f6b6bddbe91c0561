/*
 * Turns the event stream of the session tap into presses of the source key, wheel keys, shortcuts
 * and ordinary input. handle() wraps filter() and reports changes of the session; filter()
 * recognises the source key and gives everything else to otherEvent(). An empty result swallows
 * the event, otherwise the returned event goes on, perhaps with other flags.
 * virtualModifiersEngaged_ records whether the virtual modifiers were posted and have to be taken
 * back. swallowedKeys_ and wheelKeys_ remember the keys whose press was kept back, so that their
 * release is kept back too.
 */
#include "hyperkey/HyperKeyEventFilter.h"

#include "AccessibilityTrust.h"
#include "EventTap.h"
#include "InputState.h"
#include "hyperkey/HyperKeyModifierPolicy.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <QLineF>

namespace corvelle {

namespace {

const QString keyLabelPrefix = QStringLiteral("键 ");

// A distance of exactly 5 still counts as a tap: a move by 3 and 4 has length 5.0 and passes, one
// by 4 and 4 has about 5.7 and does not.
constexpr double pointerSlack = 5.0;

// The remapped Caps Lock reaches the tap as F18.
constexpr std::uint16_t f18 = KeyCode::f18;

// Keeps just these four modifiers; other bits, such as Caps Lock or the device bits, are dropped.
ShortcutModifiers modifierSet(std::uint64_t flags) {
    ShortcutModifiers modifiers;
    if (flags & EventFlags::control) {
        modifiers = modifiers | ShortcutModifiers::control();
    }
    if (flags & EventFlags::option) {
        modifiers = modifiers | ShortcutModifiers::option();
    }
    if (flags & EventFlags::shift) {
        modifiers = modifiers | ShortcutModifiers::shift();
    }
    if (flags & EventFlags::command) {
        modifiers = modifiers | ShortcutModifiers::command();
    }
    return modifiers;
}

// The left-hand key of a right-hand modifier source.
std::optional<std::uint16_t> leftTwin(std::uint16_t code) {
    // physicalFlags() needs this when a right-hand key is the source: both sides share one
    // modifier flag, so the left key must be asked for separately. Other sources, right Shift
    // among them, have no twin here.
    switch (code) {
    case KeyCode::rightCommand:
        return KeyCode::command;
    case KeyCode::rightControl:
        return KeyCode::control;
    case KeyCode::rightOption:
        return KeyCode::option;
    default:
        return std::nullopt;
    }
}

// Releases, drags and plain pointer movement are left out, so they may happen between two taps.
bool interruptsTaps(std::uint32_t type) {
    switch (type) {
    case EventRecord::leftMouseDown:
    case EventRecord::rightMouseDown:
    case EventRecord::keyDown:
    case EventRecord::flagsChanged:
    case EventRecord::scrollWheel:
    case EventRecord::otherMouseDown:
        return true;
    default:
        return false;
    }
}

bool isClickOrScroll(std::uint32_t type) {
    return type == EventRecord::leftMouseDown || type == EventRecord::rightMouseDown ||
           type == EventRecord::otherMouseDown || type == EventRecord::scrollWheel;
}

} // namespace

// Movement and drags are included because they too must lose the source key's own modifier while
// it is held.
const std::uint64_t HyperKeyEventFilter::eventMask =
    EventTap::maskBit(EventRecord::keyDown) | EventTap::maskBit(EventRecord::keyUp) |
    EventTap::maskBit(EventRecord::flagsChanged) | EventTap::maskBit(EventRecord::leftMouseDown) |
    EventTap::maskBit(EventRecord::leftMouseUp) | EventTap::maskBit(EventRecord::leftMouseDragged) |
    EventTap::maskBit(EventRecord::rightMouseDown) | EventTap::maskBit(EventRecord::rightMouseUp) |
    EventTap::maskBit(EventRecord::rightMouseDragged) | EventTap::maskBit(EventRecord::otherMouseDown) |
    EventTap::maskBit(EventRecord::otherMouseUp) | EventTap::maskBit(EventRecord::otherMouseDragged) |
    EventTap::maskBit(EventRecord::mouseMoved) | EventTap::maskBit(EventRecord::scrollWheel);

HyperKeyEventFilter::HyperKeyEventFilter(Services services, Hooks hooks)
    : services_(std::move(services)), hooks_(std::move(hooks)) {}

void HyperKeyEventFilter::setConfiguration(const HyperKeyConfiguration& configuration) {
    configuration_ = configuration;
    session_ = HyperKeySession(configuration_);
}

void HyperKeyEventFilter::handOverToRecorder() {
    const bool wasRequested = session_.wheelRequested();
    // The request is read before this call, which withdraws it; the hooks then run just for a
    // wheel that had been asked for.
    session_.cancelWheel();
    if (wasRequested) {
        hooks_.cancelWheel();
        hooks_.stateChanged();
    }
    // The key may have gone down before recording began, when the modifiers were not necessarily
    // posted, so the recorder gets them now. setCompanionRecording() must come first, because
    // virtualFlags() reads that setting.
    if (session_.isHeld()) {
        virtualModifiersEngaged_ = true;
        postModifierEvent(virtualFlags(physicalFlags()));
    }
}

void HyperKeyEventFilter::start() {
    session_.reset();
    quarantine_ = false;
    running_ = true;
}

bool HyperKeyEventFilter::stop() {
    // Read before the reset, which ends the hold. The answer tells the controller to signal the
    // change, since handle() is not involved here.
    const bool wasHeld = session_.isHeld();
    session_.reset();
    quarantine_ = wasHeld;
    hooks_.cancelWheel();
    if (wasHeld) {
        restoreModifiers();
    }
    virtualModifiersEngaged_ = false;
    running_ = false;
    swallowedKeys_.clear();
    wheelKeys_.clear();
    return wasHeld;
}

void HyperKeyEventFilter::restoreModifiers() {
    if (services_.trust->isTrusted()) {
        // Posts the flags as the input state reports them, without taking out the source key as
        // physicalFlags() does.
        postModifierEvent(services_.input->modifierFlags());
    }
}

void HyperKeyEventFilter::cancelWheel() {
    if (!session_.isHeld()) {
        return;
    }
    const bool wasRequested = session_.wheelRequested();
    session_.cancelWheel();
    // The state change is all that is reported: the cancelWheel hook would send the cancellation
    // back to the side it came from.
    if (wasRequested) {
        hooks_.stateChanged();
    }
}

void HyperKeyEventFilter::usedWheel() {
    if (session_.isHeld()) {
        session_.usedWheel();
    }
}

std::uint64_t HyperKeyEventFilter::physicalFlags() const {
    const HyperKeySource& source = configuration_.source;
    const std::optional<std::uint16_t> twin = leftTwin(source.code);
    // With right Command as the source and left Command down as well, the policy must learn of the
    // left key to tell a real modifier from the source's own.
    const bool oppositeDown = twin && services_.input->isKeyDown(*twin);
    return HyperKeyModifierPolicy::mouseFlags(services_.input->modifierFlags(), source, oppositeDown);
}

std::uint64_t HyperKeyEventFilter::virtualFlags(std::uint64_t flags) const {
    return HyperKeyModifierPolicy::keyboardFlags(flags, configuration_.includesShift, companionRecording_);
}

void HyperKeyEventFilter::postModifierEvent(std::uint64_t flags) {
    services_.eventTap->post(EventRecord::syntheticModifierEvent(flags), EventTap::Location::session);
}

std::optional<EventRecord> HyperKeyEventFilter::handle(std::uint32_t type, const EventRecord& event) {
    // Comparing the session before and after covers every branch of filter(), so none of them has
    // to report a change itself. stateChanged comes before heldChanged.
    const bool wasHeld = session_.isHeld();
    const bool wasRequested = session_.wheelRequested();
    std::optional<EventRecord> result = filter(type, event);
    if (session_.isHeld() != wasHeld || session_.wheelRequested() != wasRequested) {
        hooks_.stateChanged();
    }
    if (session_.isHeld() != wasHeld) {
        hooks_.heldChanged();
    }
    return result;
}

std::optional<EventRecord> HyperKeyEventFilter::filter(std::uint32_t type, EventRecord event) {
    // The program's own events pass before any other test; treated as user input, they could
    // interrupt taps or withdraw the wheel.
    if (event.userData == EventRecord::ownEventMarker) {
        return event;
    }
    if (type == EventTap::tapDisabledByTimeout || type == EventTap::tapDisabledByUserInput) {
        // Taken before the reset. While the tap is off the release may go unseen, so a key that
        // was held is ignored until its release arrives or the filter is stopped or started.
        quarantine_ = session_.isHeld();
        session_.reset();
        hooks_.cancelWheel();
        hooks_.tapDisabled();
        return event;
    }
    if (!running_) {
        return event;
    }
    const std::uint64_t flags = physicalFlags();
    const HyperKeySource& source = configuration_.source;
    const std::uint16_t code = event.keyCode;
    if (source.isCapsLock()) {
        if (type == EventRecord::keyDown && code == f18) {
            return sourcePressed();
        }
        if ((type == EventRecord::keyUp || type == EventRecord::flagsChanged) && code == f18) {
            return sourceReleased(flags);
        }
    } else if (code == source.code) {
        // A modifier key sends flagsChanged for both press and release. The device bit of this
        // very key tells them apart; the shared modifier flag would stay set while its twin on the
        // other side is down.
        if (type == EventRecord::keyDown ||
            (type == EventRecord::flagsChanged && (event.flags & EventFlags::deviceBit(code)) != 0)) {
            return sourcePressed();
        }
        if (type == EventRecord::keyUp || type == EventRecord::flagsChanged) {
            return sourceReleased(flags);
        }
    }
    return otherEvent(type, event, flags);
}

std::optional<EventRecord> HyperKeyEventFilter::sourcePressed() {
    // Repeats of a held key end here, so the time and pointer position of the first press are kept
    // for the release.
    if (quarantine_ || session_.isHeld()) {
        return std::nullopt;
    }
    // A replay still waiting from an earlier tap must not land in the new hold.
    hooks_.cancelReplay();
    pointerAtPress_ = services_.input->pointerLocation();
    sourcePressedAt_ = services_.uptime();
    const std::uint64_t flags = physicalFlags();
    session_.press(sourcePressedAt_, services_.input->pressedMouseButtons() != 0, modifierSet(flags),
                   companionRecording_);
    // Where the tap only observes, a key typed with the hyper key arrives after the server delivered it: the
    // virtual modifiers must already be held by then.
    if (companionRecording_ || !services_.eventTap->rewritesEvents()) {
        virtualModifiersEngaged_ = true;
        postModifierEvent(virtualFlags(flags));
    }
    return std::nullopt;
}

std::optional<EventRecord> HyperKeyEventFilter::sourceReleased(std::uint64_t flags) {
    quarantine_ = false;
    if (QLineF(pointerAtPress_, services_.input->pointerLocation()).length() > pointerSlack) {
        // Moving the pointer makes the hold more than a tap.
        session_.usedWheel();
    }
    const bool replay = session_.release(services_.uptime());
    // Posted before the replay is requested, so that the replayed key does not meet virtual
    // modifiers still held.
    postModifierEvent(flags);
    virtualModifiersEngaged_ = false;
    if (replay) {
        // The replay lasts as long as the last press: pressed at 50.00 s and released at 50.08 s
        // gives 0.08 s.
        hooks_.replayOriginalKey(services_.uptime() - sourcePressedAt_);
    }
    return std::nullopt;
}

std::optional<EventRecord> HyperKeyEventFilter::otherEvent(std::uint32_t type, EventRecord event,
                                                           std::uint64_t flags) {
    const std::uint16_t code = event.keyCode;
    const bool held = session_.isHeld();
    if (!held && interruptsTaps(type)) {
        // Anything typed or clicked between two taps breaks the double tap.
        hooks_.cancelReplay();
        session_.interruptTapSequence();
    }
    switch (type) {
    case EventRecord::keyDown: {
        // This comes before the test for the hold: repeats of a key that was kept back stay hidden
        // even after the source key is up, until that key is released.
        if (swallowedKeys_.contains(code) || wheelKeys_.contains(code)) {
            return std::nullopt;
        }
        if (!held) {
            return event;
        }
        const bool recordingCompanion = companionRecording_;
        switch (session_.keyDown(code, event.autorepeat, hooks_.wheelIsVisible(), cancelKeyCode_,
                                 recordingCompanion)) {
        case HyperKeySession::KeyAction::wheel:
            // Remembered so that the release is also sent to the wheel. Repeats are swallowed
            // without a report, so the wheel gets one press and one release.
            wheelKeys_.insert(code);
            if (!event.autorepeat) {
                hooks_.wheelArrow(code, true);
            }
            return std::nullopt;
        case HyperKeySession::KeyAction::consume:
            swallowedKeys_.insert(code);
            // The session may have withdrawn the wheel because of this key; if so, the wheel is
            // told to go.
            if (!session_.wheelRequested()) {
                hooks_.cancelWheel();
            }
            return std::nullopt;
        case HyperKeySession::KeyAction::shortcut: {
            hooks_.cancelWheel();
            // While companion keys are recorded, the chord has to reach the recorder, so no
            // application shortcut is tried.
            if (!recordingCompanion) {
                // The chord holds the modifiers physically down beside the source key, not the
                // virtual ones: with Shift and a key it contains Shift alone. The label is built
                // from the number, so code 12 gives 键 12.
                const KeyChord chord{modifierSet(flags),
                                     KeyInput{code, keyLabelPrefix + QString::number(code)}};
                if (hooks_.applicationShortcut(chord, event.autorepeat)) {
                    swallowedKeys_.insert(code);
                    return std::nullopt;
                }
            }
            const std::uint64_t virtualModifiers = virtualFlags(flags);
            // Posted at the first shortcut key, so that the modifiers go down before the key
            // arrives. Further keys of the hold just get the flags.
            if (!virtualModifiersEngaged_) {
                virtualModifiersEngaged_ = true;
                postModifierEvent(virtualModifiers);
            }
            event.flags = virtualModifiers;
            return event;
        }
        case HyperKeySession::KeyAction::ordinary:
            return event;
        }
        return event;
    }
    case EventRecord::keyUp:
        // Releases are matched by key, not by the hold, so a wheel key let go after the source key
        // still reports its release.
        if (wheelKeys_.erase(code) != 0) {
            hooks_.wheelArrow(code, false);
            return std::nullopt;
        }
        if (swallowedKeys_.erase(code) != 0) {
            return std::nullopt;
        }
        if (!held) {
            return event;
        }
        // A release carries the virtual modifiers as long as they are engaged, matching the flags
        // its press was given.
        event.flags = virtualModifiersEngaged_ ? virtualFlags(flags) : flags;
        return event;
    case EventRecord::flagsChanged:
        if (!held) {
            return event;
        }
        event.flags = virtualModifiersEngaged_ ? virtualFlags(flags) : flags;
        if (!modifierSet(flags).isEmpty()) {
            // Another modifier is physically down: the hold is a chord, not the wheel.
            withdrawWheel();
        }
        return event;
    default:
        if (!held) {
            return event;
        }
        // Pointer events get no virtual modifiers, and lose the source key's own. Where the tap only
        // observes, the modifiers stay held: the event has arrived already, and the next key typed with the
        // hyper key would arrive before them.
        event.flags = flags;
        // With the mark cleared, the next shortcut key posts the modifiers again.
        if (virtualModifiersEngaged_ && services_.eventTap->rewritesEvents()) {
            virtualModifiersEngaged_ = false;
            postModifierEvent(flags);
        }
        if (isClickOrScroll(type)) {
            // A click or scroll makes the hold more than a tap. If the wheel is visible the input
            // may be meant for it, so it stays; otherwise the pending request is withdrawn.
            session_.usedWheel();
            if (!hooks_.wheelIsVisible()) {
                withdrawWheel();
            }
        }
        return event;
    }
}

void HyperKeyEventFilter::withdrawWheel() {
    // The session changes first, so a handler that asks during the hook no longer finds a request.
    // handle() reports the changed state afterwards.
    session_.cancelWheel();
    hooks_.cancelWheel();
}

} // namespace corvelle
