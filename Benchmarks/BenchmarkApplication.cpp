#include "BenchmarkApplication.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace corvelle::benchmarks {

namespace {

QtMessageHandler printMessage = nullptr;

// What the offscreen platform lacks, it says at every start: Qt's tray icon finds no X11 tray window to
// watch, and a window cannot be raised. Those notices are the platform's, not the program's; every other
// message is printed.
void dropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool trayWindow =
        QLatin1StringView(context.category) == QLatin1StringView("qt.core.qobject.connect") &&
        message.contains(QLatin1StringView("systemTrayWindowChanged"));
    if (trayWindow || message == QLatin1StringView("This plugin does not support raise()")) {
        return;
    }
    printMessage(type, context, message);
}

} // namespace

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
    // A user's session has a runtime folder; without one Qt says so.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        printMessage = qInstallMessageHandler(dropOffscreenNotices);
    }
    new QApplication(argc, argv);
}

} // namespace corvelle::benchmarks
