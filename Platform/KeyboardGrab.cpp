#include "KeyboardGrab.h"

#include "Linux/X11KeyboardGrab.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace corvelle {

namespace {

class NoKeyboardGrab final : public KeyboardGrab {
public:
    bool acquire() override { return false; }
    void release() override {}
};

} // namespace

std::unique_ptr<KeyboardGrab> KeyboardGrab::forWindow(QWindow& window) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        application != nullptr ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::make_unique<NoKeyboardGrab>();
    }
    return std::make_unique<X11KeyboardGrab>(x11->connection(), window);
}

} // namespace corvelle
