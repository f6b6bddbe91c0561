#include "Platform.h"

#include "Linux/LinuxAccessibilityTrust.h"
#include "Linux/LinuxEventTap.h"
#include "Linux/LinuxKeyboardServices.h"
#include "Linux/LinuxWorkspace.h"
#include "Linux/LogindSystemEvents.h"
#include "Linux/X11InputState.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedInputState.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "Simulated/SimulatedSystemEvents.h"
#include "Simulated/SimulatedWorkspace.h"

#include <QFile>
#include <QtGlobal>

namespace corvelle {

Platform Platform::fromEnvironment() {
    const QString state = QFile::decodeName(qgetenv("CORVELLE_SIMULATED_STATE"));
    if (qgetenv("CORVELLE_PLATFORM") == "simulated" && !state.isEmpty()) {
        return simulated(state);
    }
    return linuxDesktop();
}

Platform Platform::linuxDesktop() {
    return {std::make_unique<LinuxKeyboardServices>(), std::make_unique<LinuxAccessibilityTrust>(),
            std::make_unique<LinuxEventTap>(),         std::make_unique<X11InputState>(),
            std::make_unique<LogindSystemEvents>(),    std::make_shared<LinuxWorkspace>()};
}

Platform Platform::simulated(const QString& stateFolder) {
    return {std::make_unique<SimulatedKeyboardServices>(stateFolder),
            std::make_unique<SimulatedAccessibilityTrust>(stateFolder),
            std::make_unique<SimulatedEventTap>(stateFolder),
            std::make_unique<SimulatedInputState>(stateFolder),
            std::make_unique<SimulatedSystemEvents>(stateFolder),
            std::make_shared<SimulatedWorkspace>(stateFolder)};
}

} // namespace corvelle
