#include "wheel/WheelRenderSupport.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cstdlib>

namespace corvelle::test {

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void cover(QImage& area, const QPainterPath& shape, double widening) {
    QPainter painter(&area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, Qt::black);
    if (widening > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * widening);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        painter.fillPath(stroker.createStroke(shape), Qt::black);
    }
}

QList<QPoint> drawnOutside(const QImage& image, const QImage& allowed) {
    QList<QPoint> outside;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0 && qAlpha(allowed.pixel(x, y)) == 0) {
                outside.append({x, y});
            }
        }
    }
    return outside;
}

QList<QPoint> differingPixels(const QImage& a, const QImage& b, int tolerance) {
    QList<QPoint> differing;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance) {
                differing.append({x, y});
            }
        }
    }
    return differing;
}

int largestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest =
                std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                          std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
        }
    }
    return largest;
}

int accentPixels(const QImage& image, const QRectF& area) {
    int accent = 0;
    const QRect pixels = area.toAlignedRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            accent += c.alpha() > 200 && c.green() > c.red() + 60 ? 1 : 0;
        }
    }
    return accent;
}

} // namespace corvelle::test
