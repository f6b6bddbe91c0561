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
#include "Linux/X11HotKeyCenter.h"
#include "Linux/X11InputState.h"
#include "Linux/X11KeyboardGrab.h"
#include "Linux/X11ScreenCapture.h"
#include "Linux/XdgAutostartLoginItem.h"
#include "Linux/XkbKeyboardLayout.h"

namespace corvelle {

Platform Platform::linuxDesktop() {
    return {
        .keyboards = std::make_unique<LinuxKeyboardServices>(),
        .accessibilityTrust = std::make_unique<LinuxAccessibilityTrust>(),
        .eventTap = std::make_unique<LinuxEventTap>(),
        .inputState = std::make_unique<X11InputState>(),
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
