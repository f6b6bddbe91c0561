#include "Platform.h"

#include <QFile>
#include <QtGlobal>

#include <stdexcept>

namespace corvelle {

namespace {

bool simulatedRequested() {
    return qgetenv("CORVELLE_PLATFORM") == "simulated";
}

QString simulatedState() {
    return QFile::decodeName(qgetenv("CORVELLE_SIMULATED_STATE"));
}

} // namespace

std::optional<QString> Platform::environmentError() {
    if (simulatedRequested() && simulatedState().isEmpty()) {
        return QStringLiteral("CORVELLE_PLATFORM=simulated needs CORVELLE_SIMULATED_STATE, the folder that "
                              "holds the Simulated platform's state.");
    }
    return std::nullopt;
}

Platform Platform::fromEnvironment() {
    if (const std::optional<QString> error = environmentError()) {
        throw std::invalid_argument(error->toStdString());
    }
    if (simulatedRequested()) {
        return simulated(simulatedState());
    }
    return linuxDesktop();
}

} // namespace corvelle
