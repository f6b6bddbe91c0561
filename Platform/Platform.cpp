#include "Platform.h"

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

} // namespace corvelle
