#pragma once

#include "EventTap.h"

namespace corvelle {

// A Linux desktop offers no session event tap: none can be created, ever, and nothing can be posted.
class LinuxEventTap final : public EventTap {
public:
    std::unique_ptr<SessionTap> createSessionTap(std::uint64_t, Callback) override { return nullptr; }
    bool mayCreateTapLater() const override { return false; }
    bool post(const EventRecord&, Location) override { return false; }
};

} // namespace corvelle
