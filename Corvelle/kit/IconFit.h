#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace corvelle {

// Draws an icon as large as fits in `frame`, centred and keeping its proportions. The picture is asked for
// at the frame's device pixels, so the icon gives the size it has that suits them (the smallest that fills
// the frame, drawn down to it) instead of one stretched from a smaller size; an icon without a size that
// large is scaled up from its largest.
inline void paintIconToFit(QPainter& painter, const QIcon& icon, const QRectF& frame) {
    if (icon.isNull() || frame.isEmpty()) {
        return;
    }
    const QSize pixels = painter.deviceTransform().mapRect(frame).size().toSize().expandedTo(QSize(1, 1));
    // At a ratio of 1 the size asked for is the size in pixels.
    const QPixmap pixmap = icon.pixmap(pixels, 1.0);
    if (pixmap.isNull()) {
        return;
    }
    const QSizeF fitted = QSizeF(pixmap.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace corvelle
