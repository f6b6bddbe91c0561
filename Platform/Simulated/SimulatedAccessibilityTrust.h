#pragma once

#include "AccessibilityTrust.h"
#include "SimulatedStateFile.h"

namespace corvelle {

// Trust as kept in "accessibility.json" of the Simulated state folder; untrusted until a test grants it.
class SimulatedAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit SimulatedAccessibilityTrust(const QString& stateFolder);

    bool isTrusted() override;

    static void setTrusted(const QString& stateFolder, bool trusted);

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
