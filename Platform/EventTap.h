#pragma once

#include "EventRecord.h"

#include <cstdint>

namespace corvelle {

// The session's input event stream: posting synthetic events and the HID system's modifier state.
class EventTap {
public:
    virtual ~EventTap() = default;

    // Posts at the session tap location; false where the platform cannot post.
    virtual bool post(const EventRecord& event) = 0;

    // The modifier flags of the HID system state: the modifiers that are physically down.
    virtual std::uint64_t modifierFlagsState() = 0;
};

} // namespace corvelle
