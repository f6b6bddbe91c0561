#include "SimulatedCompositor.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("compositor.json");
const QString runningKey = QStringLiteral("running");
} // namespace

SimulatedCompositor::SimulatedCompositor(const QString& stateFolder) : file_(stateFolder, fileName) {}

bool SimulatedCompositor::isRunning() {
    // Only a real false stops it: a member of another type changes nothing.
    return SimulatedStateFile::flag(file_.readObject(), runningKey, true);
}

void SimulatedCompositor::setRunning(const QString& stateFolder, bool running) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(runningKey, running);
    });
}

} // namespace corvelle
