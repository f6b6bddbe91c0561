#include "SimulatedSystemTray.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("systemTray.json");
const QString availableKey = QStringLiteral("available");
} // namespace

SimulatedSystemTray::SimulatedSystemTray(const QString& stateFolder) : file_(stateFolder, fileName) {}

bool SimulatedSystemTray::isAvailable() {
    // Only a real false takes it away: a member of another type changes nothing.
    return SimulatedStateFile::flag(file_.readObject(), availableKey, true);
}

void SimulatedSystemTray::setAvailable(const QString& stateFolder, bool available) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(availableKey, available);
    });
}

} // namespace corvelle
