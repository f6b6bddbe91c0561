#pragma once

#include "AccessibilityTrust.h"
#include "SimulatedStateFile.h"

namespace corvelle {

// Trust and secure input as kept in "accessibility.json" of the Simulated state folder; untrusted, with
// secure input off, until a test says otherwise. Every prompt and every opening of the settings is counted
// there.
class SimulatedAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit SimulatedAccessibilityTrust(const QString& stateFolder);

    bool isTrusted() override;
    bool requestTrust() override;
    bool isSecureInputEnabled() override;
    // Counted in the state file, like the prompts.
    bool openSettings() override;

    static void setTrusted(const QString& stateFolder, bool trusted);
    static void setSecureInput(const QString& stateFolder, bool enabled);
    static int prompts(const QString& stateFolder);
    static int settingsOpenings(const QString& stateFolder);

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
