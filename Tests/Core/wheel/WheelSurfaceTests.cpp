/*
 * Checks that a style's outline, designed in a 520 by 520 square, is stretched separately in x and
 * y to fill a given rectangle.
 */
#include "wheel/WheelSurface.h"

#include <QRectF>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(WheelSurface, ScalesTheOutlineIntoAnyRectangle) {
    // Half as wide and a quarter as high as the design square, away from the origin.
    const QRectF rect(100, 50, 260, 130);
    struct Case {
        WheelStyle style;
        // The outline's bounds in the design square.
        QRectF design;
        bool holdsTheCentre;
    };
    // A margin of 12 on both sides leaves 520 - 24 = 496.
    const QRectF inscribed(12, 12, 496, 496);
    const Case cases[] = {{WheelStyle::compass, inscribed, true},
                          {WheelStyle::petal, inscribed, true},
                          {WheelStyle::magnetic, inscribed, false},
                          {WheelStyle::orbit, QRectF(38, 38, 444, 444), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.rawValue().toStdString());
        const QPainterPath path = WheelSurface{c.style}.path(rect);
        const QRectF bounds = path.boundingRect();
        // The scales are 260 / 520 = 0.5 and 130 / 520 = 0.25, so the compass outline starts at
        // (106, 53) and measures 248 by 124.
        EXPECT_NEAR(bounds.left(), 100 + c.design.left() * 0.5, 0.5);
        EXPECT_NEAR(bounds.top(), 50 + c.design.top() * 0.25, 0.5);
        EXPECT_NEAR(bounds.width(), c.design.width() * 0.5, 0.5);
        EXPECT_NEAR(bounds.height(), c.design.height() * 0.25, 0.5);
        EXPECT_EQ(path.contains(rect.center()), c.holdsTheCentre);
        // The margin scales too, so a point 1 in from the corner stays outside.
        EXPECT_FALSE(path.contains(rect.topLeft() + QPointF(1, 1)));
    }
}
