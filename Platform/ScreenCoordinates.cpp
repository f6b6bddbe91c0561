/*
 * Converts positions between Qt's downward desktop coordinates and upward ones measured from the
 * primary screen's bottom-left corner. Native pixels are scaled to logical ones first and then
 * take the same flip as logical points.
 */
#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvelle {

namespace {

const QScreen* primaryScreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

} // namespace

QPointF ScreenCoordinates::fromNativePixels(QPoint native) {
    const QScreen* primary = primaryScreen();
    if (primary == nullptr) {
        return QPointF(native);
    }
    return fromLogical(QPointF(native) / primary->devicePixelRatio());
}

QPointF ScreenCoordinates::fromLogical(QPointF logical) {
    const QScreen* primary = primaryScreen();
    if (primary == nullptr) {
        return logical;
    }
    const QRect frame = primary->geometry();
    // Adding y and height gives the true lower edge; QRect::bottom() would be one less.
    return {logical.x() - frame.x(), frame.y() + frame.height() - logical.y()};
}

QRectF ScreenCoordinates::fromLogical(const QRectF& logical) {
    // With y pointing up, the lower edge becomes the origin: on a 1080-high primary screen at (0,
    // 0), y 100 and height 50 give 1080 - 150 = 930.
    const QPointF bottomLeft = fromLogical(logical.bottomLeft());
    return {bottomLeft, logical.size()};
}

// The flip is its own inverse apart from the primary screen's offset, which moves the other way.
QRectF ScreenCoordinates::toLogical(const QRectF& frame) {
    const QScreen* primary = primaryScreen();
    if (primary == nullptr) {
        return frame;
    }
    const QRect screen = primary->geometry();
    return {frame.x() + screen.x(), screen.y() + screen.height() - frame.y() - frame.height(), frame.width(),
            frame.height()};
}

} // namespace corvelle
