#pragma once

#include "EventTap.h"
#include "SimulatedStateFile.h"

#include <vector>

namespace corvelle {

// Posted events are appended to "posted-events.jsonl" (one object a line) and the HID modifier state is read
// from "hid-state.json", both in the Simulated state folder, so a test sees what any process posted.
class SimulatedEventTap final : public EventTap {
public:
    explicit SimulatedEventTap(const QString& stateFolder);

    bool post(const EventRecord& event) override;
    std::uint64_t modifierFlagsState() override;

    static std::vector<EventRecord> postedEvents(const QString& stateFolder);
    static void setModifierFlagsState(const QString& stateFolder, std::uint64_t flags);

private:
    SimulatedStateFile posted_;
    SimulatedStateFile hidState_;
};

} // namespace corvelle
