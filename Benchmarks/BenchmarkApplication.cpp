#include "BenchmarkApplication.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace corvelle::benchmarks {

namespace {

// Notes that a widget painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
};

QtMessageHandler printMessage = nullptr;

// What the offscreen platform lacks, it says each time: Qt's tray icon finds no X11 tray window to watch, a
// window cannot be raised, a popup cannot grab the keyboard. Those notices are the platform's, not the
// program's; every other message is printed.
void dropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool trayWindow =
        QLatin1StringView(context.category) == QLatin1StringView("qt.core.qobject.connect") &&
        message.contains(QLatin1StringView("systemTrayWindowChanged"));
    if (trayWindow || message == QLatin1StringView("This plugin does not support raise()") ||
        message == QLatin1StringView("This plugin does not support grabbing the keyboard")) {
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

bool untilPainted(QWidget& widget) {
    PaintWatch watch;
    widget.installEventFilter(&watch);
    const QDeadlineTimer limit(5000);
    while (!watch.painted && !limit.hasExpired()) {
        QCoreApplication::processEvents();
    }
    widget.removeEventFilter(&watch);
    return watch.painted;
}

} // namespace corvelle::benchmarks
