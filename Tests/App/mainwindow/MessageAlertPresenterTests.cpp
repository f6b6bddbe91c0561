/*
 * Checks that one alert presenter serves several windows with the store's single message. Each
 * test presents from one of two host windows, then closes, withdraws or changes the alert and
 * compares the presenter with the store. Closing the alert clears the message, while withdrawing
 * keeps it for the next window that asks.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "mainwindow/MainWindowWorld.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// Two windows that both show the store's message, like the main window and the preferences window.
struct TwoHosts : test::MainWindowWorld {
    TwoHosts() : environment(ColorScheme::light) {
        first.resize(400, 300);
        second.resize(400, 300);
        first.show();
        second.show();
        // The message is only stored here; the tests ask for the alert themselves.
        store->setMessage(QStringLiteral("设置未能保存"));
    }

    test::EnvironmentScope environment;
    QWidget first;
    QWidget second;
};

TEST(MessageAlertPresenter, AMessageIsShownOnceWhoeverAsksAndEveryWayOfClosingClearsIt) {
    struct Case {
        const char* name;
        std::function<void(NoticeSheet&)> close;
    };
    const Case cases[] = {
        {"the button",
         [](NoticeSheet& alert) {
             QTest::mouseClick(alert.button(QStringLiteral("知道了")), Qt::LeftButton);
         }},
        {"Return", [](NoticeSheet& alert) { QTest::keyClick(&alert, Qt::Key_Return); }},
        {"Esc", [](NoticeSheet& alert) { QTest::keyClick(&alert, Qt::Key_Escape); }},
        {"the close button", [](NoticeSheet& alert) { alert.close(); }},
        {"reject", [](NoticeSheet& alert) { alert.reject(); }},
    };
    for (const Case& c : cases) {
        // Each way of closing needs a fresh world, since the case before has used up its message.
        TwoHosts world;
        NoticeSheet* alert = world.alerts.present(&world.first);
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_TRUE(alert->isVisible()) << c.name;
        EXPECT_EQ(alert->parentWidget(), &world.first) << c.name;
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal) << c.name;
        EXPECT_EQ(alert->text(), QStringLiteral("设置未能保存")) << c.name;
        EXPECT_EQ(world.alerts.present(&world.second), nullptr) << c.name << ": one alert for the program";
        EXPECT_EQ(world.alerts.present(&world.first), nullptr) << c.name;

        // A guarded pointer, because the presenter forgets the alert at once while the object
        // itself is expected to be gone only after the pending events ran. From then on `alert`
        // must not be used.
        const QPointer<NoticeSheet> shown(alert);
        c.close(*alert);
        EXPECT_EQ(world.store->message(), std::nullopt) << c.name;
        EXPECT_EQ(world.alerts.alert(), nullptr) << c.name;
        test::processPendingEvents();
        EXPECT_TRUE(shown.isNull()) << c.name << ": the alert is let go";
        EXPECT_EQ(world.alerts.present(&world.second), nullptr) << c.name << ": nothing left to show";
    }
}

TEST(MessageAlertPresenter, AWithdrawnAlertKeepsItsMessageAndFollowsItsChanges) {
    TwoHosts world;
    NoticeSheet* alert = world.alerts.present(&world.first);
    ASSERT_NE(alert, nullptr);
    world.alerts.withdraw(&world.second);
    EXPECT_EQ(world.alerts.alert(), alert) << "only its own window takes it down";
    // The open alert is updated in place: the same `alert` pointer is read again, without a second
    // `present`.
    world.store->setMessage(QStringLiteral("无法打开「文本编辑器」"));
    EXPECT_EQ(alert->text(), QStringLiteral("无法打开「文本编辑器」")) << "a new message replaces the text";

    // Unlike closing, withdrawing by the host takes the alert away and leaves the message in the
    // store, which lets the second window present it below.
    world.alerts.withdraw(&world.first);
    EXPECT_EQ(world.alerts.alert(), nullptr);
    EXPECT_EQ(world.store->message(), QStringLiteral("无法打开「文本编辑器」")) << "the message waits";

    alert = world.alerts.present(&world.second);
    ASSERT_NE(alert, nullptr) << "and is shown at the next chance";
    world.store->setMessage(std::nullopt);
    EXPECT_EQ(world.alerts.alert(), nullptr) << "a message cleared elsewhere takes the alert down";
}

} // namespace
} // namespace corvelle
