/*
 * Checks the tray item in three parts: loading its template image from the resources, the size of
 * the icon it gives the tray as title and length change, and its menu, which opens without a click
 * on the tray.
 */
#include "QtPrinters.h"
#include "app/StatusItem.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// One pixel that is not fully transparent is enough. An image of the right size that was never
// drawn on has none, and neither has an empty one.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(StatusItem, TheTemplateImageComesFromTheResourcesAtTheItemsSize) {
    const QImage image = StatusItem::loadTemplateImage(QStringLiteral(":/MenuBarIconTemplate.svg"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(StatusItem::imageSize, StatusItem::imageSize));
    EXPECT_TRUE(hasInk(image));
    EXPECT_TRUE(StatusItem::loadTemplateImage(QStringLiteral(":/missing.svg")).isNull());
}

TEST(StatusItem, TheTitleFollowsTheImageOnlyAtVariableLength) {
    StatusItem item;
    item.setImage(StatusItem::loadTemplateImage(QStringLiteral(":/MenuBarIconTemplate.svg")));
    item.show();
    const QSize square = item.trayIcon().availableSizes().value(0);
    EXPECT_EQ(square.width(), square.height());

    // The title is kept while the length is square and shows up as extra width only once the
    // length turns variable.
    item.setTitle(QStringLiteral(" \u2022"));
    EXPECT_EQ(item.trayIcon().availableSizes().value(0), square) << "square length shows the image alone";
    item.setLength(StatusItem::Length::variable);
    EXPECT_GT(item.trayIcon().availableSizes().value(0).width(), square.width());
    item.setLength(StatusItem::Length::square);
    item.setTitle(QString());
    EXPECT_EQ(item.trayIcon().availableSizes().value(0), square);
}

TEST(StatusItem, TheMenuExistsWithoutATray) {
    StatusItem item;
    item.show();
    EXPECT_TRUE(item.isShown());
    int openings = 0;
    // QMenu emits aboutToShow each time it is about to open, so the count shows that popUpMenu
    // opened this menu once.
    QObject::connect(item.menu(), &QMenu::aboutToShow, [&openings] { ++openings; });
    item.popUpMenu(QPoint(10, 10));
    EXPECT_EQ(openings, 1);
    item.menu()->hide();
}

} // namespace
} // namespace corvelle
