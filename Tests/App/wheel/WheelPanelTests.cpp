/*
 * Drives a wheel panel through showing, hiding and key presses, with a simulated keyboard grab in
 * place of a real one. The grab keeps its state under a temporary directory, where the tests can
 * see whether it is held. A counter fed by the cancel callback tells which keys got through.
 */
#include "QtPrinters.h"
#include "ScreenCoordinates.h"
#include "Simulated/SimulatedKeyboardGrab.h"
#include "TempDir.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"
#include "wheel/WheelPanel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// A key as the window system reports it: the X keycode is what the program reads.
void sendKey(QObject* receiver, std::uint16_t macKeyCode, Qt::Key key) {
    // The X keycode travels as the native scan code. The lookup result is dereferenced unchecked,
    // so the key has to be in the table.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, *KeyCodeTable::x11KeyCode(macKeyCode), 0, 0);
    QCoreApplication::sendEvent(receiver, &press);
}

class WheelPanelTest : public ::testing::Test {
protected:
    WheelPanelTest() {
        panel.setOnCancel([this] { ++cancels; });
    }
    ~WheelPanelTest() override { panel.orderOut(); }

    // Declared before the panel, whose grab factory reads this path.
    test::TempDir state;
    WheelPanel panel{[this](QWindow&) { return std::make_unique<SimulatedKeyboardGrab>(state.path()); }};
    int cancels = 0;
};

} // namespace

TEST_F(WheelPanelTest, TheFrameIsInUpwardScreenCoordinates) {
    const QRectF frame(100, 40, 520, 476);
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    EXPECT_EQ(QRectF(panel.geometry()), ScreenCoordinates::toLogical(frame));
}

TEST_F(WheelPanelTest, HoldsTheKeyboardOnlyWhileShown) {
    EXPECT_FALSE(SimulatedKeyboardGrab::isHeld(state.path()));
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(SimulatedKeyboardGrab::isHeld(state.path()));
    panel.orderOut();
    EXPECT_FALSE(SimulatedKeyboardGrab::isHeld(state.path()));
}

TEST_F(WheelPanelTest, EscapeIsTheCancelOperation) {
    panel.makeKeyAndOrderFront();
    sendKey(&panel, KeyCode::downArrow, Qt::Key_Down);
    sendKey(&panel, KeyCode::period, Qt::Key_Period);
    EXPECT_EQ(cancels, 0);
    sendKey(&panel, KeyCode::escape, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(WheelPanelTest, OnlyAPanelThatWorksWhenModalTakesKeysDuringAModalWindow) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    for (const bool worksWhenModal : {false, true}) {
        SCOPED_TRACE(worksWhenModal);
        // Both rounds share one panel, so the count starts again.
        cancels = 0;
        panel.setWorksWhenModal(worksWhenModal);
        panel.makeKeyAndOrderFront();
        // Sent to the window, not the widget. The handle is taken after showing, since
        // windowHandle() is null until a native window exists.
        sendKey(panel.windowHandle(), KeyCode::escape, Qt::Key_Escape);
        EXPECT_EQ(cancels, worksWhenModal ? 1 : 0);
        panel.orderOut();
    }
}
