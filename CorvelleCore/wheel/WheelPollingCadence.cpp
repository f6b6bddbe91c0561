#include "wheel/WheelPollingCadence.h"

namespace corvelle {

WheelPollingCadence WheelPollingCadence::choose(const Conditions& c) {
    const bool blocked = c.onboarding || c.recording || c.menuTracking || c.suspended;
    // A preview keeps polling even with the wheel switched off, but not while blocked.
    if (c.preview || !c.enabled || blocked) {
        return c.preview && !blocked ? tracking : stopped;
    }
    if (c.tracking || !c.available) {
        return c.available ? tracking : stopped;
    }
    return c.releasePending ? tracking : stopped;
}

std::optional<double> WheelPollingCadence::interval() const {
    switch (Value(*this)) {
    case stopped:
        return std::nullopt;
    case tracking:
        return 1.0 / 60;
    }
    return std::nullopt;
}

} // namespace corvelle
