#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvelle {

QPointF ScreenCoordinates::fromNativePixels(QPoint native) {
    const QScreen* primary = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                 ? QGuiApplication::primaryScreen()
                                 : nullptr;
    if (primary == nullptr) {
        return QPointF(native);
    }
    const double ratio = primary->devicePixelRatio();
    const QRect frame = primary->geometry();
    const QPointF logical = QPointF(native) / ratio;
    return {logical.x() - frame.x(), frame.y() + frame.height() - logical.y()};
}

} // namespace corvelle
