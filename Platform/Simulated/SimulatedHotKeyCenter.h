#pragma once

#include "HotKeyCenter.h"

#include <set>
#include <utility>
#include <vector>

namespace corvelle {

// A hot-key centre driven by hand: other programs' hot keys are declared, presses and releases are sent.
class SimulatedHotKeyCenter final : public HotKeyCenter {
public:
    struct Registration {
        std::uint16_t keyCode = 0;
        std::uint32_t carbonModifiers = 0;
        HotKeyID id;

        bool operator==(const Registration&) const = default;
    };

    std::optional<HotKeyRef> registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                            HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;

    // Another program holds this combination from now on.
    void holdElsewhere(std::uint16_t keyCode, std::uint32_t carbonModifiers);

    // The event of the hot key registered for the combination, as the system would deliver it; false when
    // none is registered.
    bool press(std::uint16_t keyCode, std::uint32_t carbonModifiers);
    bool release(std::uint16_t keyCode, std::uint32_t carbonModifiers);
    // Any event, including one with an id that nobody registered.
    void send(const HotKeyEvent& event) { deliver(event); }

    std::vector<Registration> registrations() const;
    int unregisterCalls() const { return unregisterCalls_; }

private:
    bool sendFor(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyEvent::Kind kind);

    std::map<HotKeyRef, Registration> registrations_;
    std::set<std::pair<std::uint16_t, std::uint32_t>> heldElsewhere_;
    HotKeyRef nextRef_ = 1;
    int unregisterCalls_ = 0;
};

} // namespace corvelle
