#include "Platform.h"

#include "Linux/X11ScreenCapture.h"
#include "Linux/XkbKeyboardLayout.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedCompositor.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "Simulated/SimulatedInputState.h"
#include "Simulated/SimulatedKeyboardGrab.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "Simulated/SimulatedLoginItem.h"
#include "Simulated/SimulatedSecretStorage.h"
#include "Simulated/SimulatedSystemEvents.h"
#include "Simulated/SimulatedSystemTray.h"
#include "Simulated/SimulatedWindowFocus.h"
#include "Simulated/SimulatedWorkspace.h"

namespace corvelle {

Platform Platform::simulated(const QString& stateFolder) {
    return {
        .keyboards = std::make_unique<SimulatedKeyboardServices>(stateFolder),
        .accessibilityTrust = std::make_unique<SimulatedAccessibilityTrust>(stateFolder),
        .eventTap = std::make_unique<SimulatedEventTap>(stateFolder),
        .inputState = std::make_unique<SimulatedInputState>(stateFolder),
        .systemEvents = std::make_unique<SimulatedSystemEvents>(stateFolder),
        .workspace = std::make_shared<SimulatedWorkspace>(stateFolder),
        .hotKeys = std::make_shared<SimulatedHotKeyCenter>(stateFolder),
        .compositor = std::make_unique<SimulatedCompositor>(stateFolder),
        // The windows are the desktop's own, and so is what lies beneath them.
        .screenCapture = std::make_unique<X11ScreenCapture>(),
        .systemTray = std::make_unique<SimulatedSystemTray>(stateFolder),
        .secrets = std::make_unique<SimulatedSecretStorage>(),
        .keyboardGrab =
            [stateFolder](QWindow&) { return std::make_unique<SimulatedKeyboardGrab>(stateFolder); },
        // The windows are the desktop's own, and so are their key events.
        .keyboardLayout = &XkbKeyboardLayout::current,
        // Set by the test; nothing in a run of the program is key until then.
        .windowFocus = std::make_unique<SimulatedWindowFocus>(),
        .loginItem = std::make_unique<SimulatedLoginItem>(stateFolder),
    };
}

} // namespace corvelle
