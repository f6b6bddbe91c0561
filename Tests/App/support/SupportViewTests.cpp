/*
 * Drives the support window against a real service and a local HTTPS server, then checks which
 * labels and buttons can be seen, which payment state holds and which requests reached the server.
 * A test first arranges the server, the key file or the service, then makes the view and shows it,
 * since showing it can start the load. ViewWorld ties both sides together and logs the window's
 * callbacks as strings. The clock and the service's waits move only when a test moves them, while
 * slow answers take real time.
 */
#include "support/SupportView.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SymbolIcon.h"
#include "support/SupportWorld.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::SupportWorld;
using test::waitUntil;
using State = SupportView::PaymentState;

const QString preparing = QStringLiteral("赞助方式正在准备中，感谢你的心意。");
const QString unreachable = QStringLiteral("暂时无法获取赞助方式，请稍后重试。");

// The catalog with both methods lists Alipay first: the test catalog orders its methods by id.
std::map<QString, QByteArray> bothImages() {
    return {{QStringLiteral("wechat"), test::pngImage(256, 256)},
            {QStringLiteral("alipay"), test::jpegImage(300, 200)}};
}

std::map<QString, QByteArray> alipayOnly() {
    return {{QStringLiteral("alipay"), test::pngImage(200, 200)}};
}

// The texts of the labels on screen, in the order they were made.
QStringList visibleTexts(const QWidget& view) {
    // Visibility is asked relative to the view, so a label counts unless it or a parent below the
    // view is hidden, whether or not the window itself is up.
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && !label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

// The real service on the local HTTPS server and the support window's view on it, as the shell makes it.
struct ViewWorld {
    explicit ViewWorld(ColorScheme scheme = ColorScheme::light) : environment(scheme) {}

    // The view works on the service that is current at this call, so a test that replaces the
    // service has to do it first. The callbacks keep this object's address, so the view must not
    // outlive it; the tests declare the world before the view. The last argument tells the window
    // whether support was already reported when it is made.
    std::unique_ptr<SupportView> makeView(const QString& methodID = QStringLiteral("wechat")) {
        auto view = std::make_unique<SupportView>(
            *service, [this] { calls.push_back("done"); }, [this] { calls.push_back("feedback"); }, methodID,
            service->reminder().selfReportedSupportAt.has_value());
        view->resize(500, 740);
        return view;
    }

    // Shows the view and waits for the load its appearance starts.
    bool showAndLoad(SupportView& view) {
        // The wait ends at once when nothing is loading, so true also comes back if no load ever
        // started; the tests check the resulting state themselves.
        return test::showActive(view) && waitUntil([&] { return !service->loading(); });
    }

    // Finds a button by its accessible name or its text, among those not hidden below root. Root
    // itself is not searched, and null means no such button can be seen, which a test may expect.
    QAbstractButton* button(QWidget* root, const QString& name) const {
        for (QAbstractButton* found : root->findChildren<QAbstractButton*>()) {
            if ((found->accessibleName() == name || found->text() == name) && found->isVisibleTo(root)) {
                return found;
            }
        }
        return nullptr;
    }

    int catalogRequests() const { return world.pathsSince().count("/support/v1/catalog.json"); }

    // The order of these members matters: the colour scheme is set first, the service is built
    // from the world, and destruction runs backwards, so the service goes before the clock and the
    // sleep log it refers to.
    test::EnvironmentScope environment;
    SupportWorld world;
    std::unique_ptr<SupportService> service = world.make();
    std::vector<std::string> calls;
};

TEST(SupportView, OneMethodShowsItsTitleAndImageWhateverTheChoice) {
    ViewWorld world;
    world.world.publish(world.world.catalog(1, alipayOnly()));
    // The choice is a method the catalog doesn't have: only alipay is published, so the view shows
    // alipay while methodID still says wechat.
    const std::unique_ptr<SupportView> view = world.makeView(QStringLiteral("wechat"));
    ASSERT_TRUE(world.showAndLoad(*view));

    EXPECT_EQ(view->paymentState(), State::qr);
    EXPECT_EQ(view->methodPicker(), nullptr);
    EXPECT_TRUE(view->methodTitle()->isVisibleTo(view.get()));
    EXPECT_EQ(view->methodTitle()->text(), QStringLiteral("支付宝"));
    EXPECT_EQ(view->methodID(), QStringLiteral("wechat")) << "the choice stays the user's";
    EXPECT_EQ(view->qrImage()->accessibleName(),
              QStringLiteral("支付宝收款码，来自 Marrowfell 发布的赞助方式"));
    EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("用支付宝扫一扫，自愿赞助，金额随心。")));
}

TEST(SupportView, TwoMethodsAreChosenInCatalogOrderAndTheChoiceSwitchesTheCode) {
    ViewWorld world;
    world.world.publish(world.world.catalog(1, bothImages()));
    const std::unique_ptr<SupportView> view = world.makeView(QStringLiteral("wechat"));
    ASSERT_TRUE(world.showAndLoad(*view));
    ASSERT_NE(view->methodPicker(), nullptr);
    EXPECT_FALSE(view->methodTitle()->isVisibleTo(view.get()));
    EXPECT_EQ(view->methodPicker()->accessibleName(), QStringLiteral("赞助方式"));

    // Builds a list such as 支付宝, 微信 ✓, so one comparison covers the order, the names and which
    // segment is checked.
    QStringList segments;
    for (const QAbstractButton* segment : view->methodPicker()->findChildren<QAbstractButton*>()) {
        segments.append(segment->text() + (segment->isChecked() ? QStringLiteral(" ✓") : QString()));
    }
    EXPECT_EQ(segments, (QStringList{QStringLiteral("支付宝"), QStringLiteral("微信 ✓")}));
    EXPECT_EQ(view->qrImage()->accessibleName(),
              QStringLiteral("微信收款码，来自 Marrowfell 发布的赞助方式"));
    const QImage wechat = view->qrImage()->grab().toImage();

    QTest::mouseClick(world.button(view->methodPicker(), QStringLiteral("支付宝")), Qt::LeftButton);
    EXPECT_EQ(view->methodID(), QStringLiteral("alipay"));
    EXPECT_EQ(view->qrImage()->accessibleName(),
              QStringLiteral("支付宝收款码，来自 Marrowfell 发布的赞助方式"));
    EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("用支付宝扫一扫，自愿赞助，金额随心。")));
    EXPECT_NE(view->qrImage()->grab().toImage(), wechat) << "the other method's image";
}

TEST(SupportView, TheCodeIsDrawnSharpOnWhiteInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewWorld world(scheme);
        // Black and white halves: smoothing would leave grey where they meet.
        QImage halves(150, 150, QImage::Format_RGB32);
        // Columns 0 to 74 turn black and 75 to 149 stay white, so each row of the image crosses
        // the edge once, at the same place.
        halves.fill(Qt::white);
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 75; ++x) {
                halves.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        // PNG keeps the two colours exact; a lossy format could bring in greys of its own and fail
        // the count below.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        halves.save(&buffer, "PNG");
        world.world.publish(world.world.catalog(1, {{QStringLiteral("wechat"), png}}));
        const std::unique_ptr<SupportView> view = world.makeView();
        ASSERT_TRUE(world.showAndLoad(*view));
        const char* name = scheme == ColorScheme::dark ? "dark" : "light";
        const QImage image = view->qrImage()->grab().toImage();
        EXPECT_EQ(image.pixelColor(6, 116), QColor(Qt::white)) << name << ": the margin is white";
        // Counts the pixels of one row that are neither pure black nor pure white. A single
        // blended pixel at the edge, say 128, 128, 128, makes the sum 1 and fails the test.
        int grey = 0;
        for (int x = 12; x < 220; ++x) {
            const QColor pixel = image.pixelColor(x, 116);
            grey += pixel != QColor(Qt::black) && pixel != QColor(Qt::white);
        }
        EXPECT_EQ(grey, 0) << name;
    }
}

TEST(SupportView, LoadingAndBothUnavailableStates) {
    {
        ViewWorld world;
        // The route is set by hand because publish offers no way to delay the answer. Calling
        // catalog still registers the image routes, so the load can reach the code once the 300 ms
        // have passed.
        test::TestRoute slow =
            test::answering(world.world.catalog(1, bothImages()).signedWith(world.world.key).encoded());
        slow.delay = std::chrono::milliseconds(300);
        world.world.server.route("/support/v1/catalog.json", slow);
        const std::unique_ptr<SupportView> view = world.makeView();
        ASSERT_TRUE(test::showActive(*view));
        EXPECT_EQ(view->paymentState(), State::loading) << "without a catalog";
        EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("正在获取赞助方式…")));
        ASSERT_TRUE(waitUntil([&] { return view->paymentState() == State::qr; }));

        // A reload keeps the verified code on show and only its button waits.
        QTest::mouseClick(world.button(view.get(), QStringLiteral("重新获取")), Qt::LeftButton);
        EXPECT_TRUE(world.service->loading());
        EXPECT_EQ(view->paymentState(), State::qr);
        EXPECT_FALSE(world.button(view.get(), QStringLiteral("重新获取"))->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return !world.service->loading(); }));
        EXPECT_TRUE(world.button(view.get(), QStringLiteral("重新获取"))->isEnabled());
        EXPECT_EQ(world.catalogRequests(), 2);
    }
    {
        ViewWorld world;
        world.world.server.route("/support/v1/catalog.json", test::dropping());
        const std::unique_ptr<SupportView> view = world.makeView();
        ASSERT_TRUE(world.showAndLoad(*view));
        EXPECT_EQ(view->paymentState(), State::unavailable);
        EXPECT_TRUE(visibleTexts(*view).contains(unreachable));
        EXPECT_EQ(view->findChild<SymbolIcon*>()->symbolName(), QStringLiteral("wifi.exclamationmark"));
        QAbstractButton* retry = world.button(view.get(), QStringLiteral("重新获取"));
        ASSERT_NE(retry, nullptr) << "a usable key offers to fetch again";

        world.world.publish(world.world.catalog(1, bothImages()));
        QTest::mouseClick(retry, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return view->paymentState() == State::qr; }));
    }
    {
        ViewWorld world;
        // The service member was made while the key file was still there, so it is replaced by one
        // made after the removal, and the view is made after that.
        QFile::remove(world.world.keyPath());
        world.service = world.world.make();
        const std::unique_ptr<SupportView> view = world.makeView();
        ASSERT_TRUE(world.showAndLoad(*view));
        EXPECT_EQ(view->paymentState(), State::unavailable);
        EXPECT_TRUE(visibleTexts(*view).contains(preparing));
        EXPECT_EQ(view->findChild<SymbolIcon*>()->symbolName(), QStringLiteral("heart.text.clipboard"));
        EXPECT_EQ(world.button(view.get(), QStringLiteral("重新获取")), nullptr) << "nothing to fetch with";
        EXPECT_TRUE(world.world.server.requests().isEmpty());
    }
}

TEST(SupportView, AnExpiredCatalogFallsBackToItsNotice) {
    ViewWorld world;
    world.world.publish(world.world.catalog(1, bothImages()));
    const std::unique_ptr<SupportView> view = world.makeView();
    ASSERT_TRUE(world.showAndLoad(*view));
    ASSERT_EQ(view->paymentState(), State::qr);
    // The catalog expires 30 days after the clock's time at publishing, so this lands exactly on
    // expiresAt: that moment itself already counts as expired. The clock moves before the wake, so
    // a reading taken in the callback gives the later time.
    world.world.now = world.world.now.addDays(30);
    // Runs the first logged wait by hand; the checks follow directly, so the view has to change
    // within this call.
    world.world.sleeps.wake(0);
    EXPECT_EQ(view->paymentState(), State::unavailable);
    EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("赞助方式需要更新，请重新获取。")));
    EXPECT_EQ(view->methodPicker(), nullptr);
}

TEST(SupportView, ReportedSupportThanksNowAndInTheNextWindow) {
    ViewWorld world;
    world.world.publish(world.world.catalog(1, bothImages()));
    {
        const std::unique_ptr<SupportView> view = world.makeView();
        ASSERT_TRUE(world.showAndLoad(*view));
        EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("哪里还不够顺手？")));
        QTest::mouseClick(world.button(view.get(), QStringLiteral("我已赞助")), Qt::LeftButton);
        EXPECT_TRUE(view->thanking());
        const QStringList texts = visibleTexts(*view);
        EXPECT_TRUE(texts.contains(QStringLiteral("谢谢你的支持")));
        EXPECT_TRUE(texts.contains(QStringLiteral("也欢迎留下一句话")));
        EXPECT_FALSE(texts.contains(QStringLiteral("赞助开发"))) << "the card gives way";
        // The report has to be both in the service and on disk as soon as the click returns, with
        // no wait in between.
        EXPECT_EQ(world.service->reminder().selfReportedSupportAt, world.world.now);
        EXPECT_EQ(
            SupportReminderState::decode(test::readAll(world.world.reminderPath())).selfReportedSupportAt,
            world.world.now);
    }
    const int requests = world.catalogRequests();
    const std::unique_ptr<SupportView> next = world.makeView();
    ASSERT_TRUE(test::showActive(*next));
    test::processPendingEvents();
    EXPECT_TRUE(next->thanking());
    EXPECT_TRUE(visibleTexts(*next).contains(QStringLiteral("也欢迎留下一句话")));
    EXPECT_EQ(world.catalogRequests(), requests) << "thanks start no load";

    QTest::mouseClick(world.button(next.get(), QStringLiteral("再次赞助")), Qt::LeftButton);
    EXPECT_FALSE(next->thanking());
    EXPECT_TRUE(visibleTexts(*next).contains(QStringLiteral("赞助开发")));
    // Both conditions are needed: the count alone is reached while the load still runs, and an
    // idle service alone could mean the load hasn't begun.
    ASSERT_TRUE(
        waitUntil([&] { return world.catalogRequests() == requests + 1 && !world.service->loading(); }));
    EXPECT_TRUE(world.service->reminder().selfReportedSupportAt) << "the report stays";
}

TEST(SupportView, EscapeAndDoneCloseAndFeedbackLeadsAway) {
    ViewWorld world;
    world.world.server.route("/support/v1/catalog.json", test::dropping());
    const std::unique_ptr<SupportView> view = world.makeView();
    ASSERT_TRUE(world.showAndLoad(*view));
    // The callbacks only log, so the view stays open after each one and can take the next input.
    // Escape and the button each add one done, which gives done, done, feedback.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QTest::mouseClick(world.button(view.get(), QStringLiteral("完成")), Qt::LeftButton);
    QTest::mouseClick(world.button(view.get(), QStringLiteral("反馈与建议")), Qt::LeftButton);
    EXPECT_EQ(world.calls, (std::vector<std::string>{"done", "done", "feedback"}));
}

TEST(SupportView, RendersEachStateInBothSchemes) {
    // What happens once the view is on screen, before it is rendered.
    enum class Then { loaded, reported, loading };
    // One state to render: arrange sets up the server or the service before the view is made, then
    // says how far to go once it is shown, and probe is a text that proves the state was reached.
    struct Case {
        const char* name;
        std::function<void(ViewWorld&)> arrange;
        Then then;
        QString probe;
    };
    const Case cases[] = {
        {"qr", [](ViewWorld& w) { w.world.publish(w.world.catalog(1, bothImages())); }, Then::loaded,
         QStringLiteral("用微信扫一扫，自愿赞助，金额随心。")},
        {"loading",
         [](ViewWorld& w) {
             test::TestRoute slow =
                 test::answering(w.world.catalog(1, bothImages()).signedWith(w.world.key).encoded());
             // The answer must still be out when the picture is taken, so the delay has to outlast
             // showing and grabbing the window.
             slow.delay = std::chrono::milliseconds(800);
             w.world.server.route("/support/v1/catalog.json", slow);
         },
         Then::loading, QStringLiteral("正在获取赞助方式…")},
        {"unavailable",
         [](ViewWorld& w) { w.world.server.route("/support/v1/catalog.json", test::dropping()); },
         Then::loaded, unreachable},
        {"preparing",
         [](ViewWorld& w) {
             QFile::remove(w.world.keyPath());
             w.service = w.world.make();
         },
         Then::loaded, preparing},
        {"thanks", [](ViewWorld& w) { w.world.publish(w.world.catalog(1, bothImages())); }, Then::reported,
         QStringLiteral("谢谢你的支持")},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const Case& c : cases) {
            const std::string name =
                std::string("support-window-") + c.name + (scheme == ColorScheme::dark ? "-dark" : "-light");
            // A new world for each picture keeps routes, a removed key and a recorded report out
            // of the next one.
            ViewWorld world(scheme);
            c.arrange(world);
            const std::unique_ptr<SupportView> view = world.makeView();
            if (c.then == Then::loading) {
                ASSERT_TRUE(test::showActive(*view)) << name;
            } else {
                ASSERT_TRUE(world.showAndLoad(*view)) << name;
            }
            if (c.then == Then::reported) {
                QTest::mouseClick(world.button(view.get(), QStringLiteral("我已赞助")), Qt::LeftButton);
            }
            test::processPendingEvents();
            EXPECT_TRUE(visibleTexts(*view).contains(c.probe)) << name;
            const QImage image = view->grab().toImage();
            test::saveRender(image, QString::fromStdString(name));
            EXPECT_TRUE(test::near(image.pixelColor(2, 300), UiColors::forScheme(scheme).windowBackground))
                << name << ": the background fills the window";
            // Lets the slow answer of the loading case arrive before the view, the service and the
            // server are destroyed.
            EXPECT_TRUE(waitUntil([&] { return !world.service->loading(); })) << name;
        }
    }
}

} // namespace
} // namespace corvelle
