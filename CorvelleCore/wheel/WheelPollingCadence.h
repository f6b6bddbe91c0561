#pragma once

#include "foundation/Enumeration.h"

#include <optional>

namespace corvelle {

// How fast the wheel controller polls: not at all, at 20 Hz for a modifier-only chord, or at 60 Hz while a
// gesture is tracked.
struct WheelPollingCadence : Enumeration<WheelPollingCadence> {
    enum Value : std::uint8_t { stopped, modifierFallback, tracking };

    using Enumeration::Enumeration;

    // Everything the decision looks at; where each comes from is the controller's business.
    struct Conditions {
        bool enabled = false;
        bool onboarding = false; // onboarding is not yet complete
        bool recording = false;
        bool menuTracking = false;
        bool suspended = false;
        bool available = false;
        bool preview = false;
        bool tracking = false;
        bool releasePending = false;
        bool modifierOnlyShortcut = false;
    };

    static WheelPollingCadence choose(const Conditions& conditions);

    // Timer interval in seconds; none for stopped.
    std::optional<double> interval() const;
};

} // namespace corvelle
