/*
 * Checks the wording of the invitation sheet, its three choices and how it renders in the light
 * and dark schemes. The view reports a choice only by calling the callback given for it, so the
 * tests act on the widget and then read which callbacks ran and in what order.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "support/SupportReminderView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvelle {
namespace {

// The member order matters: the colour scheme has to be in place before the view is built, and the
// list the callbacks append to has to exist before the view and outlive it. The callbacks capture
// this, so the object must stay where it was made.
struct Invitation {
    Invitation(std::int64_t days, bool existingInstallation)
        : environment(ColorScheme::light),
          view(
              days, existingInstallation, [this] { calls.push_back("close"); },
              [this] { calls.push_back("support"); }, [this] { calls.push_back("feedback"); }) {}

    // Goes by accessible name, so these tests also pin the names a screen reader gets. Callers
    // check for null before clicking.
    QAbstractButton* button(const char* title) {
        return test::findByAccessibleName<QAbstractButton>(&view, QString::fromUtf8(title));
    }

    test::EnvironmentScope environment;
    std::vector<std::string> calls;
    SupportReminderView view;
};

TEST(SupportReminderView, SaysHowLongTheInvitationWaited) {
    struct Case {
        std::int64_t days;
        bool existingInstallation;
        QString heading;
        QString paragraph;
    };
    // Without an existing installation the text counts from the first opening; with one it can
    // only say "at least" that many days. The 36500 also shows that the number is written without
    // a thousands separator.
    const Case cases[] = {
        {180, false, QStringLiteral("180 天了，想向你发出一次邀请"),
         QStringLiteral("从你第一次打开 Corvelle 起，这份邀请一直等到了今天。我希望平时的它只在你需要时出现，"
                        "尽量少打断你的日常。")},
        {36'500, true, QStringLiteral("36500 天了，想向你发出一次邀请"),
         QStringLiteral("这份邀请等了至少 36500 天才出现。我希望平时的 Corvelle "
                        "只在你需要时出现，尽量少打断你的日常。")},
    };
    for (const Case& c : cases) {
        Invitation invitation(c.days, c.existingInstallation);
        EXPECT_EQ(invitation.view.heading(), c.heading);
        EXPECT_EQ(invitation.view.paragraph(), c.paragraph);
        EXPECT_EQ(invitation.view.windowModality(), Qt::WindowModal);
    }
}

TEST(SupportReminderView, ReportsEachChoiceAndLeavesClosingToItsPresenter) {
    Invitation invitation(200, true);
    ASSERT_TRUE(test::showActive(invitation.view));
    // The clicks can follow one another only because no choice closes the view.
    for (const char* title : {"反馈与建议", "赞助 Corvelle", "关闭提醒"}) {
        ASSERT_NE(invitation.button(title), nullptr) << title;
        QTest::mouseClick(invitation.button(title), Qt::LeftButton);
    }
    QTest::keyClick(&invitation.view, Qt::Key_Escape);
    EXPECT_EQ(invitation.calls, (std::vector<std::string>{"feedback", "support", "close", "close"}))
        << "Esc is the close button";
    EXPECT_TRUE(invitation.view.isVisible());
}

TEST(SupportReminderView, RendersInBothSchemesOnTheWindowBackground) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const char* name = scheme == ColorScheme::dark ? "dark" : "light";
        test::EnvironmentScope environment(scheme);
        SupportReminderView view(
            180, false, [] {}, [] {}, [] {});
        ASSERT_TRUE(test::showActive(view));
        // 492 less the 440 of content leaves 52 for the left and right insets together.
        EXPECT_EQ(view.width(), 492) << "440 wide inside its insets";

        QStringList texts;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        EXPECT_EQ(texts.first(), QStringLiteral("180 天了，想向你发出一次邀请")) << name;
        EXPECT_TRUE(texts.contains(
            QStringLiteral("按住、选中、松开。如果这几个动作已经成了你的习惯，愿意支持 Corvelle "
                           "的下一次改进吗？我想继续把时间花在那些不太起眼、却影响每天使用的小细节上。")))
            << name;
        EXPECT_EQ(texts.last(), QStringLiteral("这次邀请只出现一次。关闭后，不再主动提醒。")) << name;

        const QImage image = view.grab().toImage();
        test::saveRender(image, QStringLiteral("support-invitation-") + QString::fromLatin1(name));
        // This close to the corner the pixel lies outside the content, so it shows the bare
        // background.
        EXPECT_TRUE(test::near(image.pixelColor(4, 4), UiColors::forScheme(scheme).windowBackground)) << name;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            EXPECT_LE(label->geometry().bottom(), view.height()) << name << ": every line fits the sheet";
        }
    }
}

} // namespace
} // namespace corvelle
