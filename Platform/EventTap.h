#pragma once

#include "EventRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// An active filter at the head of the session's event stream. Removing it (destroying the object) ends it.
class SessionTap {
public:
    virtual ~SessionTap() = default;

    // False once the system or disable() has turned it off.
    virtual bool isEnabled() const = 0;
    virtual void disable() = 0;
};

// The session's input event stream: the active tap that filters it and the posting of synthetic events.
class EventTap {
public:
    // The types a tap callback receives when the system has turned the tap off.
    static constexpr std::uint32_t tapDisabledByTimeout = 0xFFFFFFFE;
    static constexpr std::uint32_t tapDisabledByUserInput = 0xFFFFFFFF;

    enum class Location : std::uint8_t { session, hid };

    // Called on the main thread for every event of the tap's types, and for the two notifications above;
    // answers the event to pass on, possibly changed, or none to swallow it.
    using Callback = std::function<std::optional<EventRecord>(std::uint32_t type, const EventRecord& event)>;

    static constexpr std::uint64_t maskBit(std::uint32_t type) { return std::uint64_t{1} << type; }

    virtual ~EventTap() = default;

    // None when the tap cannot be created.
    virtual std::unique_ptr<SessionTap> createSessionTap(std::uint64_t eventMask, Callback callback) = 0;
    // Whether a tap refused now may be had later, so that trying again makes sense; false where the platform
    // has no tap at all.
    virtual bool mayCreateTapLater() const = 0;

    // Posts where the platform can: at the session tap location (after the session's taps see it) or at the
    // HID level, as if it came from the keyboard; false where the platform cannot post.
    virtual bool post(const EventRecord& event, Location location) = 0;
};

} // namespace corvelle
