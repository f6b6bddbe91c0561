#include "Linux/X11KeyboardGrab.h"
#include "X11TestHelpers.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"
#include "wheel/WheelPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace corvelle;
using namespace corvelle::test;

namespace {

// Another X client, as an application in front would be.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Whether this client could take the keyboard; it gives it back at once.
    bool canGrabKeyboard() {
        const std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
            xcb_grab_keyboard_reply(connection_,
                                    xcb_grab_keyboard(connection_, 0, root_, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr),
            &std::free);
        const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        if (granted) {
            xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
            xcb_flush(connection_);
        }
        return granted;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// The virtual key codes of the key presses that reach any object of the program.
class KeyRecorder final : public QObject {
public:
    KeyRecorder() { qApp->installEventFilter(this); }
    ~KeyRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            codes.push_back(
                KeyCodeTable::macKeyCode(static_cast<QKeyEvent*>(event)->nativeScanCode()).value_or(0));
        }
        return false;
    }

    std::vector<std::uint16_t> codes;
};

class WheelPanelX11Test : public ::testing::Test {
protected:
    WheelPanelX11Test() {
        panel.setOnCancel([this] { ++cancels; });
        panel.setFrame(QRectF(100, 100, 520, 520));
    }
    ~WheelPanelX11Test() override { panel.orderOut(); }

    WheelPanel panel{&X11KeyboardGrab::forWindow};
    int cancels = 0;
};

} // namespace

TEST_F(WheelPanelX11Test, HoldsTheKeyboardOnlyWhileShown) {
    OtherClient other;
    ASSERT_TRUE(other.canGrabKeyboard());

    panel.makeKeyAndOrderFront();
    settle();
    EXPECT_FALSE(other.canGrabKeyboard());
    EXPECT_TRUE(panel.isVisible());

    panel.orderOut();
    settle();
    EXPECT_TRUE(other.canGrabKeyboard());
    EXPECT_EQ(cancels, 0);
}

TEST_F(WheelPanelX11Test, KeysReachThePanelWithoutTheFocus) {
    const KeyRecorder recorder;
    panel.makeKeyAndOrderFront();
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
    settle();
    EXPECT_EQ(recorder.codes, std::vector<std::uint16_t>{KeyCode::downArrow});
    EXPECT_EQ(cancels, 0);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    settle();
    EXPECT_EQ(cancels, 1);
}

TEST_F(WheelPanelX11Test, LosingTheKeyboardToAnotherWindowCancelsOnce) {
    panel.makeKeyAndOrderFront();
    settle();

    // A menu of the program's own takes the keyboard the same way.
    QWidget menu(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint);
    menu.setGeometry(800, 100, 50, 50);
    menu.show();
    settle();
    menu.grabKeyboard();
    settle();
    EXPECT_EQ(cancels, 1);

    // The panel no longer thinks it holds the keyboard, so closing it leaves the menu's grab alone.
    panel.orderOut();
    settle();
    EXPECT_FALSE(OtherClient().canGrabKeyboard());
    menu.releaseKeyboard();
    settle();
    EXPECT_EQ(cancels, 1);
}

TEST_F(WheelPanelX11Test, ANewPresentationIgnoresTheNoticesOfTheLastOne) {
    panel.makeKeyAndOrderFront();
    settle();
    // The focus notices of this close arrive after the next presentation has taken the keyboard.
    panel.orderOut();
    panel.makeKeyAndOrderFront();
    settle();

    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(OtherClient().canGrabKeyboard());
}
