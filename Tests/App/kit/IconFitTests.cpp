#include "kit/IconFit.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

QPixmap square(int side, const QColor& color) {
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// The colour at the middle of a frame of `points` drawn at `ratio` device pixels per point.
QColor drawnWith(const QIcon& icon, double points, double ratio) {
    const int side = static_cast<int>(points * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIconToFit(painter, icon, QRectF(0, 0, points, points));
    painter.end();
    return image.pixelColor(side / 2, side / 2);
}

} // namespace

TEST(IconFit, TheIconsSizeThatSuitsTheDevicePixelsIsDrawn) {
    // Each size in its own colour, so the drawing tells which one was used.
    QIcon icon;
    icon.addPixmap(square(32, Qt::red));
    icon.addPixmap(square(128, Qt::blue));
    icon.addPixmap(square(512, Qt::green));
    struct Case {
        double points;
        double ratio;
        QColor expected;
    };
    const Case cases[] = {
        {16, 1, Qt::red},    // 16 pixels: the smallest size that fills them
        {52, 1, Qt::blue},   // 52 pixels
        {52, 2, Qt::blue},   // 104 pixels: not the 32 stretched
        {104, 2, Qt::green}, // 208 pixels
        {600, 1, Qt::green}, // larger than any: the largest, scaled up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points at " << c.ratio);
        EXPECT_EQ(drawnWith(icon, c.points, c.ratio), c.expected);
    }
}
