#include "SimulatedCompositor.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("compositor.json");
const QString runningKey = QStringLiteral("running");
} // namespace

SimulatedCompositor::SimulatedCompositor(const QString& stateFolder) : file_(stateFolder, fileName) {}

bool SimulatedCompositor::isRunning() {
    // Only a real false stops it: a member of another type changes nothing.
    return file_.readObject().value(runningKey) != QJsonValue(false);
}

void SimulatedCompositor::setRunning(const QString& stateFolder, bool running) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QJsonObject& object) {
        object.insert(runningKey, running);
    });
}

} // namespace corvelle
