#pragma once

#include "AccessibilityTrust.h"
#include "EventTap.h"
#include "InputState.h"
#include "KeyboardServices.h"
#include "SystemEvents.h"

#include <memory>

namespace corvelle {

// The platform services, chosen once at start and handed to the services that need them.
struct Platform {
    std::unique_ptr<KeyboardServices> keyboards;
    std::unique_ptr<AccessibilityTrust> accessibilityTrust;
    std::unique_ptr<EventTap> eventTap;
    std::unique_ptr<InputState> inputState;
    std::unique_ptr<SystemEvents> systemEvents;

    // The Simulated platform when CORVELLE_PLATFORM is "simulated" and CORVELLE_SIMULATED_STATE names its
    // state folder; the Linux desktop otherwise.
    static Platform fromEnvironment();
    static Platform linuxDesktop();
    static Platform simulated(const QString& stateFolder);
};

} // namespace corvelle
