#include "QtPrinters.h"
#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(ScreenCoordinates, TheOriginIsTheBottomLeftOfThePrimaryScreen) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(ScreenCoordinates::fromLogical(QPointF(primary.bottomLeft()) + QPointF(0, 1)), QPointF(0, 0));
    EXPECT_EQ(ScreenCoordinates::fromLogical(QPointF(primary.topLeft()) + QPointF(10, 20)),
              QPointF(10, primary.height() - 20));

    // A window 30 points below the primary screen's top edge has its top edge 30 points below the height.
    const QRectF window(primary.x() + 5, primary.y() + 30, 200, 100);
    EXPECT_EQ(ScreenCoordinates::fromLogical(window), QRectF(5, primary.height() - 130, 200, 100));
    EXPECT_EQ(ScreenCoordinates::toLogical(ScreenCoordinates::fromLogical(window)), window);
}
