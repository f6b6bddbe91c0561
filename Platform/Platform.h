#pragma once

#include "AccessibilityTrust.h"
#include "Compositor.h"
#include "EventTap.h"
#include "HotKeyCenter.h"
#include "InputState.h"
#include "KeyboardGrab.h"
#include "KeyboardLayout.h"
#include "KeyboardServices.h"
#include "LoginItem.h"
#include "ScreenCapture.h"
#include "SecretStorage.h"
#include "SystemEvents.h"
#include "SystemTray.h"
#include "WindowFocus.h"
#include "Workspace.h"

#include <QString>

#include <memory>
#include <optional>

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
    std::unique_ptr<ScreenCapture> screenCapture;
    std::unique_ptr<SystemTray> systemTray;
    std::unique_ptr<SecretStorage> secrets;
    KeyboardGrab::Factory keyboardGrab;
    KeyboardLayout::Source keyboardLayout;
    std::unique_ptr<WindowFocus> windowFocus;
    std::unique_ptr<LoginItem> loginItem;

    // The Simulated platform when CORVELLE_PLATFORM is "simulated", on the state folder that
    // CORVELLE_SIMULATED_STATE names; the Linux desktop otherwise. Made once the GUI application exists, if
    // there is one: the X11 services use its display. Throws std::invalid_argument where environmentError()
    // has an answer.
    static Platform fromEnvironment();
    // Why the environment names no platform that can be made: the Simulated platform without its state
    // folder. A program reports it and ends rather than run on another platform than the one asked for.
    static std::optional<QString> environmentError();
    static Platform linuxDesktop();
    static Platform simulated(const QString& stateFolder);
};

} // namespace corvelle
