#include "Linux/LinuxWindowFocus.h"

#include <QGuiApplication>

namespace corvelle {

namespace {

QGuiApplication* guiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

LinuxWindowFocus::LinuxWindowFocus(QObject* parent) : WindowFocus(parent) {
    if (QGuiApplication* application = guiApplication()) {
        connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window != nullptr) {
                Q_EMIT windowBecameKey(window);
            }
        });
    }
}

bool LinuxWindowFocus::isApplicationActive() const {
    return guiApplication() != nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QWindow* LinuxWindowFocus::keyWindow() const {
    return guiApplication() != nullptr ? QGuiApplication::focusWindow() : nullptr;
}

} // namespace corvelle
