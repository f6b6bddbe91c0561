#include "EventLoopWait.h"
#include "Linux/LinuxWindowFocus.h"
#include "Simulated/SimulatedWindowFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace corvelle {
namespace {

// Notes the windows reported as becoming key, in order.
void record(WindowFocus& focus, std::vector<QWindow*>& reported) {
    QObject::connect(&focus, &WindowFocus::windowBecameKey, &focus,
                     [&reported](QWindow* window) { reported.push_back(window); });
}

TEST(WindowFocus, TheLinuxSideFollowsQtsFocusWindowAndApplicationState) {
    test::ensureGuiApplication();
    LinuxWindowFocus focus;
    std::vector<QWindow*> becameKey;
    record(focus, becameKey);
    QWindow window;
    window.setTitle(QStringLiteral("Corvelle"));
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    EXPECT_EQ(focus.keyWindow(), &window);
    ASSERT_FALSE(becameKey.empty());
    EXPECT_EQ(becameKey.back(), &window);
    EXPECT_EQ(focus.isApplicationActive(), QGuiApplication::applicationState() == Qt::ApplicationActive);
}

TEST(WindowFocus, TheSimulatedSideIsWhatTheTestSets) {
    test::ensureGuiApplication();
    SimulatedWindowFocus focus;
    EXPECT_FALSE(focus.isApplicationActive());
    EXPECT_EQ(focus.keyWindow(), nullptr);
    std::vector<QWindow*> becameKey;
    record(focus, becameKey);
    focus.setApplicationActive(true);
    EXPECT_TRUE(focus.isApplicationActive());
    {
        QWindow window;
        focus.setKeyWindow(&window);
        EXPECT_EQ(focus.keyWindow(), &window);
        EXPECT_EQ(becameKey, std::vector<QWindow*>{&window});
    }
    EXPECT_EQ(focus.keyWindow(), nullptr) << "a window that is gone is not key";
    focus.setKeyWindow(nullptr);
    EXPECT_EQ(becameKey.size(), 1u) << "losing the focus is not a window becoming key";
}

} // namespace
} // namespace corvelle
