#include "Linux/LinuxSystemTray.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace corvelle {

bool LinuxSystemTray::isAvailable() {
    // Qt answers only inside a widget application.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace corvelle
