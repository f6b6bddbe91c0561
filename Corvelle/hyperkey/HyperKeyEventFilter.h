#pragma once

#include "EventRecord.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "hyperkey/HyperKeySession.h"
#include "keys/KeyChord.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace corvelle {

class AccessibilityTrust;
class EventTap;
class InputState;

// The filter of the session tap while the hyper key runs: follows the holds of the source key, decides which
// keys are chords, wheel keys or the key's own, swallows what must not reach applications and keeps the
// session's modifiers in step with synthetic modifier events. It leaves our own events alone. Main thread
// only.
class HyperKeyEventFilter {
public:
    // The events the filter is given.
    static const std::uint64_t eventMask;

    struct Services {
        EventTap* eventTap;
        InputState* input;
        AccessibilityTrust* trust;
        // Seconds of uptime.
        std::function<double()> uptime;
    };

    // What the filter tells its owner, and asks of it. Every hook must be set.
    struct Hooks {
        // The hold went down or up, or its wheel was asked for or withdrawn.
        std::function<void()> stateChanged;
        // The hold went down or up.
        std::function<void()> heldChanged;
        std::function<void()> cancelWheel;
        std::function<void(std::uint16_t code, bool down)> wheelArrow;
        // True when the chord was taken as a hyper application shortcut.
        std::function<bool(const KeyChord& chord, bool isRepeat)> applicationShortcut;
        std::function<bool()> wheelIsVisible;
        // The system turned the tap off; called from within the tap's callback.
        std::function<void()> tapDisabled;
        // A key was pressed: a pending replay of the key's own function is void.
        std::function<void()> cancelReplay;
        // A double tap ended after the source key was held for duration seconds: its own function is due.
        std::function<void(double duration)> replayOriginalKey;
    };

    HyperKeyEventFilter(Services services, Hooks hooks);

    // The event to pass on, possibly changed, or none to swallow it.
    std::optional<EventRecord> handle(std::uint32_t type, const EventRecord& event);

    // A new configuration begins a new session.
    void setConfiguration(const HyperKeyConfiguration& configuration);
    // A recorder uses the hyper key as a companion.
    void setCompanionRecording(bool recording) { companionRecording_ = recording; }
    // A companion recording begins while the key runs: the hold now belongs to the recorder.
    void handOverToRecorder();

    // The tap runs: events are filtered from now on.
    void start();
    // The tap stops: ends a hold, whose key stays quarantined until it comes up. True when a hold was going.
    bool stop();
    // Posts the physical modifiers, so that the session drops the virtual ones, where we may post.
    void restoreModifiers();

    const HyperKeySession& session() const { return session_; }
    void cancelWheel();
    void usedWheel();

    // The wheel's cancel key while the cancellation mode is "key", none otherwise.
    std::optional<std::uint16_t> cancelKeyCode() const { return cancelKeyCode_; }
    void setCancelKeyCode(std::optional<std::uint16_t> code) { cancelKeyCode_ = code; }

    // The modifiers physically down, the source key's own excluded.
    std::uint64_t physicalFlags() const;

private:
    std::uint64_t virtualFlags(std::uint64_t flags) const;
    void postModifierEvent(std::uint64_t flags);

    std::optional<EventRecord> filter(std::uint32_t type, EventRecord event);
    std::optional<EventRecord> sourcePressed();
    std::optional<EventRecord> sourceReleased(std::uint64_t flags);
    std::optional<EventRecord> otherEvent(std::uint32_t type, EventRecord event, std::uint64_t flags);
    void withdrawWheel();

    Services services_;
    Hooks hooks_;

    HyperKeyConfiguration configuration_ = HyperKeyConfiguration::disabled();
    HyperKeySession session_{configuration_};
    bool running_ = false;
    bool companionRecording_ = false;
    bool quarantine_ = false;
    bool virtualModifiersEngaged_ = false;
    QPointF pointerAtPress_;
    double sourcePressedAt_ = 0;
    std::set<std::uint16_t> swallowedKeys_;
    std::set<std::uint16_t> wheelKeys_;
    std::optional<std::uint16_t> cancelKeyCode_;
};

} // namespace corvelle
