#pragma once

#include "HotKeyCenter.h"
#include "SimulatedStateFile.h"

#include <vector>

namespace corvelle {

// System-wide hot keys as kept in "hot-keys.json" of the Simulated state folder: the combinations that
// centres on the folder registered and those that other programs hold, so that every process of a run sees
// who holds what. Other programs' hot keys are declared, and presses and releases are sent to the centre by
// hand.
class SimulatedHotKeyCenter final : public HotKeyCenter {
public:
    struct Registration {
        std::uint16_t keyCode = 0;
        std::uint32_t carbonModifiers = 0;
        HotKeyID id;

        bool operator==(const Registration&) const = default;
    };

    explicit SimulatedHotKeyCenter(const QString& stateFolder);
    // Gives back what is still registered.
    ~SimulatedHotKeyCenter() override;

    // Also refused when the state cannot be written.
    std::optional<HotKeyRef> registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                            HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;

    // Another program holds this combination from now on.
    void holdElsewhere(std::uint16_t keyCode, std::uint32_t carbonModifiers);

    // The event of the hot key this centre registered for the combination, as the system would deliver it;
    // false when none is registered.
    bool press(std::uint16_t keyCode, std::uint32_t carbonModifiers);
    bool release(std::uint16_t keyCode, std::uint32_t carbonModifiers);
    // Any event, including one with an id that nobody registered.
    void send(const HotKeyEvent& event) { deliver(event); }

    // This centre's registrations.
    std::vector<Registration> registrations() const;
    // Those of every centre on the folder, in the order they were made.
    static std::vector<Registration> registrations(const QString& stateFolder);
    int unregisterCalls() const { return unregisterCalls_; }

private:
    bool sendFor(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyEvent::Kind kind);
    void forget(const Registration& registration);

    SimulatedStateFile file_;
    std::map<HotKeyRef, Registration> registrations_;
    HotKeyRef nextRef_ = 1;
    int unregisterCalls_ = 0;
};

} // namespace corvelle
