#pragma once

#include "SimulatedStateFile.h"
#include "SystemTray.h"

namespace corvelle {

// A tray host as kept in "systemTray.json" of the Simulated state folder; there until a test says otherwise.
class SimulatedSystemTray final : public SystemTray {
public:
    explicit SimulatedSystemTray(const QString& stateFolder);

    bool isAvailable() override;

    static void setAvailable(const QString& stateFolder, bool available);

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
