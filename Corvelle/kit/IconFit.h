#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace corvelle {

// Draws an icon as large as fits in `frame`, centred and keeping its proportions; small icons are scaled up
// rather than drawn at their own size.
inline void paintIconToFit(QPainter& painter, const QIcon& icon, const QRectF& frame) {
    if (icon.isNull() || frame.isEmpty()) {
        return;
    }
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    const QSize wanted = (frame.size() * ratio).toSize();
    QSize available = icon.actualSize(wanted);
    if (available.isEmpty()) {
        return;
    }
    // The largest size the icon offers, so scaling up starts from the most detail.
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > available.width() * available.height()) {
            available = size;
        }
    }
    const QPixmap pixmap = icon.pixmap(available);
    const QSizeF fitted = QSizeF(pixmap.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace corvelle
