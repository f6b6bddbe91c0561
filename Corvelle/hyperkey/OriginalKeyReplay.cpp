#include "hyperkey/OriginalKeyReplay.h"

#include "foundation/Uptime.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

// The auxiliary control button through which the system toggles Caps Lock: key 4 in bits 16 to 23, its state
// (0x0A down, 0x0B up) in bits 8 to 15.
constexpr std::int16_t auxiliaryControlButton = 8;
constexpr std::int64_t capsLockDownData = 0x40A00;
constexpr std::int64_t capsLockUpData = 0x40B00;
constexpr std::uint64_t capsLockDownFlags = 0xa;
constexpr std::uint64_t capsLockUpFlags = 0xb;

std::uint64_t uptimeNanoseconds() {
    return static_cast<std::uint64_t>(std::llround(Uptime::now() * 1e9));
}

EventRecord ownEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags) {
    EventRecord event;
    event.type = type;
    event.keyCode = code;
    event.flags = flags;
    event.userData = EventRecord::ownEventMarker;
    event.timestamp = uptimeNanoseconds();
    return event;
}

// The modifier mask and device bit that a right-hand modifier key sets while it is down.
std::optional<std::uint64_t> modifierKeyFlags(std::uint16_t code) {
    switch (code) {
    case KeyCode::rightCommand:
        return EventFlags::command | EventFlags::rightCommand;
    case KeyCode::rightOption:
        return EventFlags::option | EventFlags::rightOption;
    case KeyCode::rightControl:
        return EventFlags::control | EventFlags::rightControl;
    default:
        return std::nullopt;
    }
}

} // namespace

OriginalKeyReplay::OriginalKeyReplay(Post post, PhysicalFlags physicalFlags, OneShotTimerFactory startTimer)
    : post_(std::move(post)), physicalFlags_(std::move(physicalFlags)), startTimer_(std::move(startTimer)) {}

OriginalKeyReplay::~OriginalKeyReplay() {
    cancel();
}

std::optional<OriginalKeyReplay::Events> OriginalKeyReplay::events(const HyperKeySource& source,
                                                                   std::uint64_t flags) {
    if (!source.isValid()) {
        return std::nullopt;
    }
    if (source.isCapsLock()) {
        Events events{ownEvent(EventRecord::systemDefined, 0, flags | capsLockDownFlags),
                      ownEvent(EventRecord::systemDefined, 0, flags | capsLockUpFlags), capsLockUpFlags};
        events.down.subtype = auxiliaryControlButton;
        events.down.data = capsLockDownData;
        events.up.subtype = auxiliaryControlButton;
        events.up.data = capsLockUpData;
        return events;
    }
    if (const std::optional<std::uint64_t> keyFlags = modifierKeyFlags(source.code)) {
        return Events{ownEvent(EventRecord::flagsChanged, source.code, flags | *keyFlags),
                      ownEvent(EventRecord::flagsChanged, source.code, flags), 0};
    }
    return Events{ownEvent(EventRecord::keyDown, source.code, flags),
                  ownEvent(EventRecord::keyUp, source.code, flags), 0};
}

bool OriginalKeyReplay::replay(const HyperKeySource& source, double duration) {
    cancel();
    std::optional<Events> made = events(source, physicalFlags_());
    if (!made) {
        return false;
    }
    if (!post_(made->down)) {
        return false;
    }
    pending_ = std::move(made);
    const std::uint64_t request = requestID_;
    const double hold =
        std::isfinite(duration) ? std::clamp(duration, shortestHold, longestHold) : holdForUnknownDuration;
    releaseTask_ = startTimer_(hold, [this, request] {
        if (requestID_ == request) {
            finish();
        }
    });
    return true;
}

void OriginalKeyReplay::cancel() {
    ++requestID_;
    releaseTask_.reset();
    finish();
}

void OriginalKeyReplay::finish() {
    if (!pending_) {
        return;
    }
    EventRecord up = pending_->up;
    up.flags = pending_->releaseFlags | physicalFlags_();
    up.timestamp = uptimeNanoseconds();
    pending_.reset();
    releaseTask_.reset();
    post_(up);
}

} // namespace corvelle
