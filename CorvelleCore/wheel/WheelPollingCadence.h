#pragma once

#include "foundation/Enumeration.h"

#include <optional>

namespace corvelle {

// How fast the wheel controller polls: not at all, or at 60 Hz while a gesture is tracked or the wheel is
// shown. A hold of a chord begins with a hot key's press or, for a chord of modifiers alone, with the
// platform's word that the modifiers changed; neither needs polling.
struct WheelPollingCadence : Enumeration<WheelPollingCadence> {
    enum Value : std::uint8_t { stopped, tracking };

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
    };

    static WheelPollingCadence choose(const Conditions& conditions);

    // Timer interval in seconds; none for stopped.
    std::optional<double> interval() const;
};

} // namespace corvelle
