#pragma once

#include "AccessibilityTrust.h"
#include "Compositor.h"
#include "EventTap.h"
#include "HotKeyCenter.h"
#include "InputState.h"
#include "KeyboardGrab.h"
#include "KeyboardLayout.h"
#include "KeyboardServices.h"
#include "SystemEvents.h"
#include "Workspace.h"

#include <memory>

namespace corvelle {

// The platform services, chosen once at start and handed to the services that need them.
struct Platform {
    std::unique_ptr<KeyboardServices> keyboards;
    std::unique_ptr<AccessibilityTrust> accessibilityTrust;
    std::unique_ptr<EventTap> eventTap;
    std::unique_ptr<InputState> inputState;
    std::unique_ptr<SystemEvents> systemEvents;
    // Shared: the recent-applications query keeps it while its worker reads the record of use.
    std::shared_ptr<Workspace> workspace;
    // Shared: every global shortcut keeps the centre it registered with.
    std::shared_ptr<HotKeyCenter> hotKeys;
    std::unique_ptr<Compositor> compositor;
    KeyboardGrab::Factory keyboardGrab;
    KeyboardLayout::Source keyboardLayout;

    // The Simulated platform when CORVELLE_PLATFORM is "simulated" and CORVELLE_SIMULATED_STATE names its
    // state folder; the Linux desktop otherwise. Made once the GUI application exists, if there is one: the
    // X11 services use its display.
    static Platform fromEnvironment();
    static Platform linuxDesktop();
    static Platform simulated(const QString& stateFolder);
};

} // namespace corvelle
