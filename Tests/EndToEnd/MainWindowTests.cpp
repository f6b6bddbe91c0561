#include "ProgramRun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvelle::test {
namespace {

// The main window's content, the menu bar above it not counted.
constexpr int contentWidth = 800;
constexpr int contentHeight = 510;

// The window's pixels as the X server holds them.
QImage grab(const QString& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
}

// The share of the area's pixels that differ clearly from the colour at `background`.
double inked(const QImage& image, const QRect& area, QPoint background) {
    const QColor base = image.pixelColor(background);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - base.red()) + std::abs(pixel.green() - base.green()) +
                    std::abs(pixel.blue() - base.blue()) >
                60) {
                ++count;
            }
        }
    }
    return static_cast<double>(count) / (area.width() * area.height());
}

TEST(MainWindow, TheProgramsMainWindowShowsItsPartsAndTheGearOpensThePreferences) {
    Machine machine;
    machine.writeSettledInstallation();
    ProgramRun program(machine, {QStringLiteral("--settings")});
    ASSERT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")));
    const QStringList windows = WindowWatcher::search(QStringLiteral("^Corvelle$"));
    ASSERT_EQ(windows.size(), 1);
    const QString window = windows.first();

    // Once it has painted: the switcher at the top left, the diagram below it, the status line in the footer.
    QImage image;
    int top = 0;
    const auto painted = [&] {
        image = grab(window);
        if (image.width() != contentWidth || image.height() < contentHeight) {
            return false;
        }
        top = image.height() - contentHeight;
        return inked(image, QRect(28, top + 80, 380, 370), QPoint(4, top + 255)) > 0.05;
    };
    ASSERT_TRUE(eventually(painted)) << image.width() << "x" << image.height();
    const QPoint surface(4, top + 255);
    EXPECT_GT(inked(image, QRect(32, top + 22, 200, 34), surface), 0.02) << "the section switcher";
    EXPECT_GT(inked(image, QRect(56, top + 462, 300, 32), surface), 0.01) << "the status line";
    EXPECT_LT(inked(image, QRect(0, top + 80, 20, 370), surface), 0.01)
        << "a plain surface beside the diagram";

    // The gear sits at the toolbar's trailing end.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(contentWidth - 47), QString::number(top + 38),
                                 QStringLiteral("click"), QStringLiteral("1")}),
              0);
    EXPECT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^偏好设置$"))) << "the preferences placeholder";

    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace corvelle::test
