#pragma once

#include "EventTap.h"
#include "SimulatedStateFile.h"

#include <memory>
#include <vector>

namespace corvelle {

// Session taps live in this object and see the events a test delivers to it. Posted events are appended to
// "posted-events.jsonl" (one object a line: the event and its location) in the Simulated state folder, so a
// test sees what any process posted; "event-tap.json" holding {"refusesTaps": true} makes every tap creation
// fail until a test says otherwise.
class SimulatedEventTap final : public EventTap {
public:
    explicit SimulatedEventTap(const QString& stateFolder);

    std::unique_ptr<SessionTap> createSessionTap(std::uint64_t eventMask, Callback callback) override;
    bool mayCreateTapLater() const override { return true; }
    bool post(const EventRecord& event, Location location) override;

    // Runs the event through the enabled taps whose mask holds its type, the newest first, as the system
    // would; answers what reaches applications, none when a tap swallowed it.
    std::optional<EventRecord> deliver(const EventRecord& event);
    // The system turns every enabled tap off and tells each with the notification's type.
    void disableTapsBySystem(std::uint32_t notification);
    // Taps created and not yet removed.
    int tapCount() const;

    static std::vector<EventRecord> postedEvents(const QString& stateFolder);
    static std::vector<EventRecord> postedEvents(const QString& stateFolder, Location location);
    static void setRefusesTaps(const QString& stateFolder, bool refuses);

    struct Tap;

private:
    static std::vector<EventRecord> posted(const QString& stateFolder, std::optional<Location> location);

    SimulatedStateFile posted_;
    SimulatedStateFile settings_;
    std::shared_ptr<std::vector<std::weak_ptr<Tap>>> taps_;
};

} // namespace corvelle
