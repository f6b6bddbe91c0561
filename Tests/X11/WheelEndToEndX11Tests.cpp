/*
 * Runs the path from a held chord to a launched application on a real X server. xdotool holds the
 * chord and moves the pointer, the WheelController shows its panel and picks a slot by direction,
 * and letting go launches that slot in a simulated workspace, which records the request. The
 * fixture fills only the east slot and starts the controller last, when the store and the pointer
 * are in place. Input takes effect through the event loop, so the tests wait for a state before
 * the next step.
 */
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedWorkspace.h"
#include "TempDir.h"
#include "X11TestHelpers.h"
#include "hyperkey/HyperKeyController.h"
#include "store/Store.h"
#include "wheel/WheelController.h"
#include "wheel/WheelPanel.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

using namespace corvelle;
using namespace corvelle::test;

namespace {

// The store and the wheel controller on the X11 hot keys and input state of the test's own X server, with a
// Simulated workspace that records what it is asked to open.
class WheelEndToEndX11Test : public ::testing::Test {
protected:
    WheelEndToEndX11Test() {
        terminal = {QStringLiteral("Terminal"),
                    DesktopFixture::addEntry(desktop.systemApplications(), QStringLiteral("terminal.desktop"),
                                             QStringLiteral("Name=Terminal\nExec=true")),
                    LaunchItem::Kind::application};

        // Replaced before the store and the controller are built from the platform, so both get
        // the simulated workspace.
        platform.workspace = workspace;
        store = makeSettledStore(platform, data.path());
        Configuration configuration = store->config();
        // Empties the slots first, so that a launch can only come from the east one.
        configuration.slots.assign(Configuration::slotCount, std::nullopt);
        configuration.slots[Direction::east] = terminal;
        store->setConfig(configuration);

        controller = std::make_unique<WheelController>(*store, WheelController::Services(platform));
        // A known place with room around it on the 1280x800 screen: moving 100 to the right ends
        // at 500, 300.
        EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")}));
        settle();
        controller->start();
        settle();
    }

    ~WheelEndToEndX11Test() override {
        // A test that failed halfway may still hold the chord, and the server would carry the
        // pressed keys into the next test.
        xdotool({QStringLiteral("keyup"), chord});
        controller->shutdown();
        store->hyperKey().shutdown();
    }

    // Holds the chord until the wheel is up.
    void showWheel() {
        // Without a registered shortcut the key press would do nothing, and the wait below would
        // only time out.
        ASSERT_EQ(store->shortcutIssue(), std::nullopt);
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), chord}));
        ASSERT_TRUE(waitUntil([this] { return controller->isWheelVisible(); }));
        EXPECT_EQ(controller->panel()->frame().center(), platform.inputState->pointerLocation());
    }

    // Has to match the shortcut in the store's configuration, since the fixture changes nothing
    // but the slots.
    const QString chord = QStringLiteral("ctrl+alt+super+space");
    DesktopFixture desktop;
    TempDir data;
    Platform platform = Platform::linuxDesktop();
    std::shared_ptr<SimulatedWorkspace> workspace = std::make_shared<SimulatedWorkspace>();
    LaunchItem terminal;
    std::unique_ptr<Store> store;
    // Refers to the store, so it is declared after it and destroyed first.
    std::unique_ptr<WheelController> controller;
};

} // namespace

TEST_F(WheelEndToEndX11Test, HoldingTheChordPointingAndReleasingLaunchesTheSlot) {
    showWheel();
    // The double dash ends xdotool's options, so the rest is read as the offset: 100 to the right
    // and 0 down, which points east.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("100"),
                         QStringLiteral("0")}));
    ASSERT_TRUE(waitUntil([this] { return controller->state().selected == Direction::east; }));

    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), chord}));
    ASSERT_TRUE(waitUntil([this] { return !workspace->events().isEmpty(); }));
    // Compares the whole list, so a second launch or any other recorded request fails as well.
    EXPECT_EQ(workspace->events(),
              (QList<SimulatedWorkspace::Event>{{QStringLiteral("launch"), terminal.target}}));
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_FALSE(controller->panel()->isVisible());
}

TEST_F(WheelEndToEndX11Test, EscapeWhileTheChordIsHeldClosesTheWheel) {
    showWheel();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("100"),
                         QStringLiteral("0")}));
    // With a slot selected, letting go would launch it; this makes the empty event list at the end
    // mean that Escape cancelled it.
    ASSERT_TRUE(waitUntil([this] { return controller->state().selected == Direction::east; }));

    // The keyboard is the panel's while it is up, so Escape reaches the program with the chord still down.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitUntil([this] { return !controller->isWheelVisible(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), chord}));
    // Leaves time for a launch that the late release of the chord might still cause.
    settle();
    EXPECT_TRUE(workspace->events().isEmpty());
    EXPECT_FALSE(controller->isWheelVisible());
}
