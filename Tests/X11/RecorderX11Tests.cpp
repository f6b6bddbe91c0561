/*
 * Types on the X display with xdotool and checks what the shortcut and hyper key recorders make of
 * it. A RecorderWindow puts one recorder button into an active window that also has an ordinary
 * shortcut, so a test can see whether keys meant for the recorder leak to the window. Recording
 * has to begin before the keys are sent, and the results arrive through the event loop, so the
 * tests wait for them.
 */
#include "KeyPrinters.h"
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "keys/HyperKeyRecorder.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"

#include <QAction>
#include <QHBoxLayout>
#include <QProcess>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>

#include <gtest/gtest.h>

#include <vector>

using namespace corvelle;

namespace {

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Blocks until xdotool is done, for at most 10 seconds; a program that is missing, crashes or
    // exits with an error gives false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A window of its own with the recorder in it and a shortcut of the window's own, active on the display.
template <typename Button> struct RecorderWindow {
    RecorderWindow() {
        // Layout, button and action all end up as children of the window, which deletes them; the
        // raw pointers own nothing.
        auto* layout = new QHBoxLayout(&window);
        button = new Button(&XkbKeyboardLayout::current);
        layout->addWidget(button);
        shortcut = new QAction(&window);
        // The same chord that the recording test types, so a leaked key press would raise the
        // counter.
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
        window.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcutsFired; });
        window.show();
        window.activateWindow();
    }

    // The typed keys go to the window with the focus, so tests wait for this before sending any.
    bool isActive() { return QTest::qWaitForWindowActive(window.windowHandle()); }

    QWidget window;
    Button* button;
    QAction* shortcut;
    int shortcutsFired = 0;
};

} // namespace

TEST(RecorderX11, TheDesktopLayoutNamesTheKeys) {
    EXPECT_EQ(XkbKeyboardLayout::current()->characters(KeyCode::z), QStringLiteral("z"));
}

TEST(RecorderX11, RecordsAChordTypedOnTheDisplayWhileTheWindowsShortcutStaysSilent) {
    RecorderWindow<ShortcutRecorder::RecorderButton> window;
    ASSERT_TRUE(window.isActive());
    std::vector<KeyChord> recorded;
    window.button->setOnRecord([&recorded](const KeyChord& chord) { recorded.push_back(chord); });
    window.button->beginRecording();

    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("k")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("alt")}));
    // Gives a proposal that comes too early time to arrive; the chord is due only when the last
    // modifier is up.
    QTest::qWait(100);
    EXPECT_TRUE(recorded.empty()) << "proposed while Control was still down";
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.empty(); }));
    // The label is the capital K although the key was typed without Shift.
    const KeyChord expected{ShortcutModifiers::control() | ShortcutModifiers::option(),
                            KeyInput{KeyCode::k, QStringLiteral("K")}};
    EXPECT_EQ(recorded, std::vector<KeyChord>{expected});
    EXPECT_EQ(window.shortcutsFired, 0);

    // Once the recording is over the window's shortcut answers again.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.shortcutsFired == 1; }));
}

TEST(RecorderX11, TakesRightSuperAsTheHyperKeyFromItsPress) {
    RecorderWindow<HyperKeyRecorder::Button> window;
    ASSERT_TRUE(window.isActive());
    std::vector<HyperKeySource> recorded;
    window.button->setOnRecord([&recorded](const HyperKeySource& source) { recorded.push_back(source); });
    window.button->beginRecording();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Super_R")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.empty(); }));
    EXPECT_EQ(recorded, std::vector<HyperKeySource>{HyperKeySource::rightCommand()});
}
