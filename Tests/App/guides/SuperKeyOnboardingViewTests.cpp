#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "guides/SuperKeyGuidePalette.h"
#include "guides/SuperKeyOnboardingView.h"
#include "kit/SettingsDisclosure.h"
#include "mainwindow/MainWindowWorld.h"
#include "store/Store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvelle;
using P = MainWindowPresentation;
using test::processPendingEvents;
using test::waitUntil;

namespace {

// The guide shown on its own over the real store and the Simulated trust, its outcomes counted.
struct ViewWorld {
    ViewWorld(ColorScheme scheme, bool trusted) : environment(scheme) {
        SimulatedAccessibilityTrust::setTrusted(world.storeWorld.hyper.state(), trusted);
        world.store->setShowingHyperKeyAuthorization(true);
        view = std::make_unique<SuperKeyOnboardingView>(
            *world.store, false,
            SuperKeyOnboardingModel::Actions{.onEnable = [this] { ++enables; },
                                             .onCancel = [this] { ++cancels; },
                                             .onUseOrdinaryShortcut = [] {}},
            SuperKeyOnboardingModel::System{.trust = *world.platform().accessibilityTrust,
                                            .workspace = *world.platform().workspace});
    }

    QAbstractButton* button(const QString& name) const {
        return test::findByAccessibleName<QAbstractButton>(view.get(), name);
    }

    test::EnvironmentScope environment;
    test::MainWindowWorld world;
    std::unique_ptr<SuperKeyOnboardingView> view;
    int enables = 0;
    int cancels = 0;
};

// The first row from the top, in one column of an image, whose colour is not `background`.
int topEdge(const QImage& image, int x, const QColor& background) {
    for (int y = 0; y < image.height(); ++y) {
        if (!test::near(image.pixelColor(x, y), background, 6)) {
            return y;
        }
    }
    return -1;
}

} // namespace

TEST(SuperKeyOnboardingView, RendersBothPanesInBothSchemesAndTrustStates) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const bool trusted : {false, true}) {
            ViewWorld world(scheme, trusted);
            ASSERT_TRUE(test::showActive(*world.view));
            const SuperKeyGuidePalette palette{.isDark = scheme == ColorScheme::dark};
            const QString name =
                QStringLiteral("superkey-guide-%1-%2")
                    .arg(scheme == ColorScheme::dark ? "dark" : "light", trusted ? "trusted" : "untrusted");

            EXPECT_EQ(world.view->size(), QSize(660, 480));
            auto* title = world.view->findChild<QLabel*>(QStringLiteral("superKeyGuideTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(),
                      trusted ? QStringLiteral("系统授权已完成") : QStringLiteral("超级键需要系统授权"));
            EXPECT_TRUE(title->isVisible());
            ASSERT_NE(world.button(trusted ? QStringLiteral("开启超级键") : QStringLiteral("打开系统设置")),
                      nullptr);

            const QImage image = world.view->grab().toImage();
            test::saveRender(image, name);
            const qreal ratio = image.devicePixelRatio();
            EXPECT_TRUE(test::near(image.pixelColor(QPoint(640, 200) * ratio), palette.background()))
                << name.toStdString();
            EXPECT_TRUE(
                test::near(image.pixelColor(QPoint(100, 20) * ratio), palette.introductionBackground()))
                << name.toStdString();

            // The keycap is turned: the right end of its top edge stands higher than the left end.
            QWidget* keycap = world.view->findChild<QWidget*>(QStringLiteral("superKeyGuideKeycap"));
            ASSERT_NE(keycap, nullptr);
            const QRect area(keycap->mapTo(world.view.get(), QPoint(0, 0)) * ratio, keycap->size() * ratio);
            const QImage tile = image.copy(area);
            const int left = topEdge(tile, static_cast<int>(26 * ratio), palette.introductionBackground());
            const int right = topEdge(tile, static_cast<int>(110 * ratio), palette.introductionBackground());
            ASSERT_GT(left, 0) << name.toStdString() << ": no keycap drawn";
            ASSERT_GT(right, 0) << name.toStdString() << ": no keycap drawn";
            EXPECT_GE(left - right, static_cast<int>(3 * ratio))
                << name.toStdString() << ": the top edge is level";

            QTest::mouseClick(world.button(QStringLiteral("授权帮助")), Qt::LeftButton);
            EXPECT_TRUE(world.view->model().showingHelp());
            EXPECT_FALSE(title->isVisible());
            ASSERT_NE(world.button(QStringLiteral("重新检查授权")), nullptr);
            ASSERT_NE(world.button(QStringLiteral("返回授权")), nullptr);
            QTest::mouseClick(world.button(QStringLiteral("重新检查授权")), Qt::LeftButton);
            test::saveRender(world.view->grab().toImage(), name + QStringLiteral("-help"));
        }
    }
}

TEST(SuperKeyOnboardingView, EveryOpeningOfTheHelpShowsItsFiveTopicsCollapsed) {
    ViewWorld world(ColorScheme::light, false);
    ASSERT_TRUE(test::showActive(*world.view));
    const auto topics = [&] { return world.view->findChildren<SettingsDisclosure*>(); };
    QTest::mouseClick(world.button(QStringLiteral("授权帮助")), Qt::LeftButton);
    processPendingEvents();
    QList<SettingsDisclosure*> shown = topics();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0]->title(), QStringLiteral("不授权，可以使用哪些功能？"));
    EXPECT_EQ(shown[4]->title(), world.world.store->config().hyperKey.source.displayLabel() +
                                     QStringLiteral(" 原来的功能怎么办？"));
    for (SettingsDisclosure* topic : shown) {
        EXPECT_FALSE(topic->isExpanded()) << topic->title().toStdString();
    }
    QTest::mouseClick(shown[1]->header(), Qt::LeftButton);
    EXPECT_TRUE(shown[1]->isExpanded());
    EXPECT_FALSE(shown[0]->isExpanded()) << "each topic opens on its own";
    ASSERT_NE(world.button(QStringLiteral("在文件管理器中定位当前应用")), nullptr);

    // Esc leaves the help pane; opened again, every topic is collapsed.
    QTest::keyClick(world.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(world.view->model().showingHelp());
    EXPECT_EQ(world.cancels, 0);
    QTest::mouseClick(world.button(QStringLiteral("授权帮助")), Qt::LeftButton);
    processPendingEvents();
    for (SettingsDisclosure* topic : topics()) {
        if (topic->isVisible()) {
            EXPECT_FALSE(topic->isExpanded()) << topic->title().toStdString();
        }
    }
    QTest::keyClick(world.view.get(), Qt::Key_Escape);
    QTest::keyClick(world.view.get(), Qt::Key_Escape);
    EXPECT_EQ(world.cancels, 1) << "Esc on the authorization pane cancels";
}

TEST(SuperKeyOnboardingView, ReturnIsThePrimaryActionAndTheWaitingLineShowsWhileWaiting) {
    ViewWorld world(ColorScheme::light, false);
    ASSERT_TRUE(test::showActive(*world.view));
    const auto waiting = [&] {
        for (QLabel* label : world.view->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("等待授权，开启开关后自动完成。")) {
                return label->isVisible();
            }
        }
        return false;
    };
    EXPECT_FALSE(waiting());
    QTest::keyClick(world.view.get(), Qt::Key_Return);
    EXPECT_TRUE(world.view->model().requestedPermission());
    EXPECT_TRUE(waiting());
    SimulatedAccessibilityTrust::setTrusted(world.world.storeWorld.hyper.state(), true);
    ASSERT_TRUE(waitUntil([&] { return world.enables == 1; }));
}

TEST(SuperKeyOnboardingView, TheMainWindowHoldsTheGuideBackWhileTheFirstRunGuideIsUp) {
    test::MainWindowViewWorld world;
    ASSERT_TRUE(world.show());
    world.store->setShowingSuperKeyGuide(true);
    world.store->setShowingHyperKeyAuthorization(true);
    ASSERT_TRUE(world.presents(P::firstRunGuide));
    processPendingEvents();
    EXPECT_EQ(world.view.presented(), P::firstRunGuide);

    world.store->setShowingSuperKeyGuide(false);
    ASSERT_TRUE(world.presents(P::hyperKeyAuthorization));
    auto* guide = qobject_cast<SuperKeyOnboardingView*>(world.view.presentedWindow());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->parentWidget(), &world.view);
    EXPECT_FALSE(guide->model().reviewOnly());
}
