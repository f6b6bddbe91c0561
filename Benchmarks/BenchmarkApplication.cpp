#include "BenchmarkApplication.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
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
