#pragma once

#include "EventTap.h"

namespace corvelle {

// A Linux desktop offers no session event tap: nothing can be posted, and no modifier is held by one.
class LinuxEventTap final : public EventTap {
public:
    bool post(const EventRecord&) override { return false; }
    std::uint64_t modifierFlagsState() override { return 0; }
};

} // namespace corvelle
