#include "Linux/X11HotKeyCenter.h"
#include "ProgramRun.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "keys/GlobalShortcut.h"
#include "keys/Shortcut.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvelle::test {
namespace {

TEST(PlatformHotKeys, TheActivationHotKeyGoesToThePlatformTheProgramRunsOn) {
    // A chord with a key: a chord of modifiers alone is polled, never registered.
    const KeyChord activation = Shortcut(Shortcut::controlOptionCommandSpace).chord();
    const std::uint32_t modifiers = activation.modifiers.carbonFlags();
    for (const bool simulated : {true, false}) {
        SCOPED_TRACE(simulated ? "simulated" : "linux");
        Machine machine;
        if (!simulated) {
            machine.useLinuxPlatform();
        }
        machine.writeSettledInstallation();
        Machine::write(
            machine.settingsFile(),
            R"({"schemaVersion":3,"hasCompletedOnboarding":true,"shortcut":"controlOptionCommandSpace"})");
        const auto registered = [&] {
            const std::vector<SimulatedHotKeyCenter::Registration> all =
                SimulatedHotKeyCenter::registrations(machine.stateFolder());
            return std::any_of(all.begin(), all.end(), [&](const SimulatedHotKeyCenter::Registration& entry) {
                return entry.keyCode == activation.key->code && entry.carbonModifiers == modifiers &&
                       entry.id.signature == GlobalShortcut::signature;
            });
        };
        // The main window opens once the wheel has registered its hot keys.
        ProgramRun program(machine, {QStringLiteral("--settings")});
        ASSERT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")));

        EXPECT_EQ(registered(), simulated);
        // A client of the display gets the chord only when the program holds no grab for it there.
        X11HotKeyCenter display;
        EXPECT_EQ(display.registerHotKey(activation.key->code, modifiers, {1, 1}).has_value(), simulated);

        EXPECT_EQ(program.terminate(), 0);
        EXPECT_FALSE(registered()) << "the program gave its hot keys back";
    }
}

} // namespace
} // namespace corvelle::test
