#include "WheelSurface.h"

#include <QRectF>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(WheelSurface, ScalesTheOutlineIntoAnyRectangle) {
    // Half as wide and a quarter as high as the design square, away from the origin.
    const QRectF rect(100, 50, 260, 130);
    struct Case {
        WheelStyle style;
        bool holdsTheCentre;
    };
    for (const Case c : {Case{WheelStyle::compass, true}, Case{WheelStyle::petal, true},
                         Case{WheelStyle::orbit, true}, Case{WheelStyle::magnetic, false}}) {
        SCOPED_TRACE(c.style.rawValue().toStdString());
        const QPainterPath path = WheelSurface{c.style}.path(rect);
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), 100 + 12 * 0.5, 0.5);
        EXPECT_NEAR(bounds.top(), 50 + 12 * 0.25, 0.5);
        EXPECT_NEAR(bounds.width(), 496 * 0.5, 0.5);
        EXPECT_NEAR(bounds.height(), 496 * 0.25, 0.5);
        EXPECT_EQ(path.contains(rect.center()), c.holdsTheCentre);
        EXPECT_FALSE(path.contains(rect.topLeft() + QPointF(1, 1)));
    }
}
