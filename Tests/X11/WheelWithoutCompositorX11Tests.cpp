/*
 * Judges the wheel by the pixels that reach the screen of an X server without a compositing
 * manager. The fixture covers the screen with a window of one colour, prepares a store on a
 * simulated workspace and starts a wheel controller on it. The tests open the layout preview, then
 * either measure grey values along the wheel's outline or click inside the panel but beside the
 * wheel. The ground has to be on the screen before the wheel opens, because a pixel that differs
 * from its colour is the sign that the wheel has been drawn.
 */
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "Platform.h"
#include "Renders.h"
#include "Simulated/SimulatedWorkspace.h"
#include "TempDir.h"
#include "X11TestHelpers.h"
#include "hyperkey/HyperKeyController.h"
#include "look/WheelColors.h"
#include "store/Store.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelController.h"
#include "wheel/WheelOverlay.h"
#include "wheel/WheelPanel.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const QColor background(236, 240, 244);

// The wheel of the X11 desktop of the test's own X server, which runs no compositing manager, over a window
// of one light colour that fills the screen.
class WheelWithoutCompositorX11Test : public ::testing::Test {
protected:
    WheelWithoutCompositorX11Test() {
        ground.setWindowFlags(Qt::FramelessWindowHint);
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, background);
        ground.setPalette(palette);
        ground.setGeometry(QGuiApplication::primaryScreen()->geometry());
        ground.show();
        EXPECT_TRUE(waitUntil([this] { return ground.windowHandle()->isExposed(); }));
        // Exposure only says that the window may draw; reading a pixel back shows that its colour
        // has arrived. Without this wait showWheel() could take a ground not yet drawn for the
        // wheel.
        EXPECT_TRUE(waitUntil([] { return screen(QRect(300, 300, 1, 1)).pixelColor(0, 0) == background; }));

        platform.workspace = std::make_shared<SimulatedWorkspace>();
        store = makeSettledStore(platform, data.path());
        Configuration configuration = store->config();
        // The edge test measures along the outline of the compass style, so the wheel has to be
        // drawn in it.
        configuration.wheelStyle = WheelStyle::compass;
        configuration.liquidGlassEnabled = false;
        store->setConfig(configuration);

        controller = std::make_unique<WheelController>(*store, WheelController::Services(platform));
        controller->start();
        settle();
    }

    ~WheelWithoutCompositorX11Test() override {
        controller->shutdown();
        store->hyperKey().shutdown();
    }

    // Window 0 means the whole screen, so the picture holds whatever is displayed there. RGB32
    // makes every pixel opaque, as `background` is, and lets the two compare equal.
    static QImage screen(const QRect& area) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Shows the layout preview and waits until the screen shows it.
    QRect showWheel() {
        controller->showPreview();
        EXPECT_TRUE(controller->isWheelVisible());
        const QRect panel = controller->panel()->geometry();
        EXPECT_TRUE(waitUntil(
            [&] { return screen(QRect(panel.center(), QSize(1, 1))).pixelColor(0, 0) != background; }));
        settle();
        return panel;
    }

    // Members are destroyed from the bottom up: the controller goes before the store it was built
    // on, and the store before the platform and the data folder.
    QWidget ground;
    TempDir data;
    Platform platform = Platform::linuxDesktop();
    std::unique_ptr<Store> store;
    std::unique_ptr<WheelController> controller;
};

} // namespace

TEST_F(WheelWithoutCompositorX11Test, TheEdgeHasNoPixelDarkerThanTheRim) {
    ASSERT_FALSE(platform.compositor->isRunning());
    const QRect panel = showWheel();
    ASSERT_FALSE(controller->panel()->background().isNull());
    const QImage shown = screen(panel);
    saveRender(shown, QStringLiteral("wheel-without-compositor"));

    // The band along the outline, in the panel's pixels.
    const QPoint offset = controller->panel()->contentView()->pos();
    // A stroke 8 wide reaches 4 pixels to each side of the outline, so it takes in the rim and the
    // ground just outside it.
    QPainterPathStroker stroker;
    stroker.setWidth(8);
    const QPainterPath band =
        stroker.createStroke(WheelBackdrop::outline(WheelStyle::compass)).translated(offset);
    QImage inBand(shown.size(), QImage::Format_ARGB32_Premultiplied);
    inBand.fill(Qt::transparent);
    {
        QPainter painter(&inBand);
        painter.fillPath(band, Qt::black);
    }
    const WheelColors colors = WheelColors::forScheme(ColorScheme::light);
    // The rim at its darkest: the hairline over the fill where the shade at the bottom is deepest.
    const QColor shade = QColor::fromRgbF(0, 0, 0, 0.055f * 0.35f);
    // Built up from the bottom: fill over ground, shade over fill, hairline on top. The shade is
    // black at an alpha of 0.055 * 0.35, about 0.019, which lowers a grey of 240 by between 4 and
    // 5.
    const int rim =
        qGray(composited(composited(composited(background, colors.panelFill), shade), colors.hairline).rgb());
    int checked = 0;
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (qAlpha(inBand.pixel(x, y)) > 0) {
                ++checked;
                darkest = std::min(darkest, qGray(shown.pixel(x, y)));
            }
        }
    }
    // With an empty band `darkest` would stay at 255 and the next check would pass without having
    // measured anything.
    EXPECT_GT(checked, 5000);
    EXPECT_GE(darkest, rim - 2) << "a dark fringe along the edge";
    // Beyond the wheel the panel shows the window beneath it.
    EXPECT_EQ(shown.pixelColor(2, 2), background);
}

TEST_F(WheelWithoutCompositorX11Test, AClickInThePanelOutsideTheWheelClosesIt) {
    const QRect panel = showWheel();
    const QPoint corner = panel.topLeft() + QPoint(6, 6);
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QString::number(corner.x()), QString::number(corner.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([this] { return !controller->isWheelVisible(); }));
}
