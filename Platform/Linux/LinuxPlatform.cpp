#include "Platform.h"

#include "Linux/LinuxAccessibilityTrust.h"
#include "Linux/LinuxEventTap.h"
#include "Linux/LinuxKeyboardServices.h"
#include "Linux/LinuxSystemTray.h"
#include "Linux/LinuxWindowFocus.h"
#include "Linux/LinuxWorkspace.h"
#include "Linux/LogindSystemEvents.h"
#include "Linux/SecretServiceStorage.h"
#include "Linux/X11Compositor.h"
#include "Linux/X11Connection.h"
#include "Linux/X11EventTap.h"
#include "Linux/X11HotKeyCenter.h"
#include "Linux/X11InputState.h"
#include "Linux/X11KeyboardGrab.h"
#include "Linux/X11KeyboardServices.h"
#include "Linux/X11ScreenCapture.h"
#include "Linux/XdgAutostartLoginItem.h"
#include "Linux/XkbKeyboardLayout.h"

namespace corvelle {

Platform Platform::linuxDesktop() {
    // The hyper key's services on an X server of the session: keyboards and the tap get connections of their
    // own, since the tap reads its events itself and the watchdog has no application. Without one (a
    // Wayland-only session) there is no keyboard to map and no tap.
    std::unique_ptr<KeyboardServices> keyboards;
    std::unique_ptr<EventTap> eventTap;
    auto held = std::make_shared<X11HeldKeys>();
    if (std::shared_ptr<X11Connection> display = X11Connection::open()) {
        keyboards = std::make_unique<X11KeyboardServices>(std::move(display));
    } else {
        keyboards = std::make_unique<LinuxKeyboardServices>();
    }
    if (std::shared_ptr<X11Connection> display = X11Connection::open()) {
        eventTap = std::make_unique<X11EventTap>(std::move(display), held);
    } else {
        eventTap = std::make_unique<LinuxEventTap>();
    }
    return {
        .keyboards = std::move(keyboards),
        .accessibilityTrust = std::make_unique<LinuxAccessibilityTrust>(),
        .eventTap = std::move(eventTap),
        .inputState = std::make_unique<X11InputState>(held),
        .systemEvents = std::make_unique<LogindSystemEvents>(),
        .workspace = std::make_shared<LinuxWorkspace>(),
        .hotKeys = std::make_shared<X11HotKeyCenter>(),
        .compositor = std::make_unique<X11Compositor>(),
        .screenCapture = std::make_unique<X11ScreenCapture>(),
        .systemTray = std::make_unique<LinuxSystemTray>(),
        .secrets = std::make_unique<SecretServiceStorage>(),
        .keyboardGrab = &X11KeyboardGrab::forWindow,
        .keyboardLayout = &XkbKeyboardLayout::current,
        .windowFocus = std::make_unique<LinuxWindowFocus>(),
        .loginItem = XdgAutostartLoginItem::forCurrentUser(),
    };
}

} // namespace corvelle
