#pragma once

#include "Platform.h"
#include "Simulated/SimulatedEventTap.h"
#include "TempDir.h"
#include "hyperkey/HyperKeyController.h"
#include "hyperkey/ManualTimers.h"
#include "hyperkey/WatchdogStandIn.h"

#include <memory>
#include <string>
#include <vector>

namespace corvelle::test {

// A hyper-key controller on the Simulated platform of a temporary state folder: trusted, one keyboard,
// a clock the test advances, replay timers the test fires, and a lease without a watchdog unless the test
// gives its own factory. The callbacks are recorded.
class HyperKeyWorld {
public:
    explicit HyperKeyWorld(std::function<HyperKeyController::LeaseFactory(HyperKeyWorld&)> leases = {});

    QString state() const { return root.file(QStringLiteral("state")); }
    QString leaseDirectory() const { return root.file(QStringLiteral("data/Corvelle/HyperKey")); }

    // configure() with allowed, no recording.
    void run(const HyperKeyConfiguration& configuration = {});
    // The event as the session tap would filter it; none when swallowed.
    std::optional<EventRecord> send(const EventRecord& event);
    // Runs what the controller queued on the main queue.
    static void settle();

    std::vector<EventRecord> posted(EventTap::Location location) const;
    QStringList journals() const;

    TempDir root;
    Platform platform;
    SimulatedEventTap& tap;
    double now = 100;
    ManualTimers timers;
    WatchdogStandIn standIn;
    std::unique_ptr<HyperKeyController> controller;

    // Recorded callbacks: "cancel", "arrow 123 down", "shortcut [Super] 键 0",
    // "shortcut repeat [Super] 键 0".
    std::vector<std::string> calls;
    int stateChanges = 0;
    bool wheelVisible = false;
    // The key codes taken as hyper application shortcuts.
    std::vector<std::uint16_t> boundShortcuts;
};

EventRecord keyEvent(std::uint32_t type, std::uint16_t code, bool autorepeat = false,
                     std::uint64_t flags = 0);

} // namespace corvelle::test
