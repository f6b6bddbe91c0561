#include "BenchmarkApplication.h"

#include <QApplication>

namespace corvelle::benchmarks {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "corvelle_benchmarks";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    new QApplication(argc, argv);
}

} // namespace corvelle::benchmarks
