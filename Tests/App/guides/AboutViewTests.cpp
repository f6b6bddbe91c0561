/*
 * Checks the about view and the application icon loader by building them on a workspace that works
 * in a temporary folder. Each view test that needs widgets makes an AboutWorld from a bundle
 * dictionary, then reads the labels, clicks the links or grabs the pixels. A URL that the view
 * opens is observed through the event log in that folder, while the two callbacks are observed
 * through counters. The contact URL is also checked directly, as a value, without a view.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedWorkspace.h"
#include "TempDir.h"
#include "Workspace.h"
#include "guides/AboutView.h"
#include "guides/ApplicationIcon.h"
#include "kit/KitTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QVariantList>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

BundleInfo bundle(const QVariantMap& dictionary) {
    return BundleInfo(dictionary);
}

// findChildren() searches the whole widget tree, so labels inside nested containers are found too.
QStringList labels(QWidget& view) {
    QStringList texts;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Members are built in this order and destroyed in reverse: the folder exists before the workspace
// that takes its path, and the view goes first, while the workspace and counters are still there.
// The callbacks capture this, so a world must stay where it was built.
struct AboutWorld {
    explicit AboutWorld(ColorScheme scheme = ColorScheme::light,
                        QVariantMap dictionary = {{QStringLiteral("CFBundleShortVersionString"),
                                                   QStringLiteral("1.2.3")},
                                                  {QStringLiteral("CorvelleSupportEmail"),
                                                   QStringLiteral("help@example.com")}})
        : environment(scheme), workspace(state.path()),
          view(
              bundle(dictionary), workspace, [this] { ++dones; }, [this] { ++feedbacks; }) {}

    test::EnvironmentScope environment;
    test::TempDir state;
    SimulatedWorkspace workspace;
    int dones = 0;
    int feedbacks = 0;
    AboutView view;
};

} // namespace

// Only a string counts as a version. QVariant would turn the number 2 into "2" by plain
// conversion, so that case proves the type is checked and the dash is shown instead.
TEST(AboutView, TheVersionLineReadsTheBundlesShortVersion) {
    const struct {
        const char* name;
        QVariantMap dictionary;
        QString line;
    } cases[] = {
        {"a version",
         {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.2.3")}},
         QStringLiteral("版本 1.2.3")},
        {"none", {}, QStringLiteral("版本 —")},
        {"a number", {{QStringLiteral("CFBundleShortVersionString"), 2}}, QStringLiteral("版本 —")},
        {"a list",
         {{QStringLiteral("CFBundleShortVersionString"), QVariantList{QStringLiteral("1.2.3")}}},
         QStringLiteral("版本 —")},
    };
    for (const auto& c : cases) {
        AboutWorld world(ColorScheme::light, c.dictionary);
        EXPECT_TRUE(labels(world.view).contains(c.line))
            << c.name << ": " << labels(world.view).join('|').toStdString();
    }
}

TEST(AboutView, TheContactLinkWritesToTheSupportMailboxWithTheSubjectEncoded) {
    const std::optional<QUrl> url = AboutView::contactURL(
        bundle({{QStringLiteral("CorvelleSupportEmail"), QStringLiteral("help@example.com")}}));
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url->path(), QStringLiteral("help@example.com"));
    const QUrlQuery query(*url);
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItems().front().first, QStringLiteral("subject"));
    // Decoding the query and comparing the encoded text check different things: the first shows
    // the subject survives the round trip, the second fixes its form, with the space as %20 and 咨
    // as the UTF-8 bytes E5 92 A8.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Corvelle 咨询"));
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@example.com?subject=Corvelle%20%E5%92%A8%E8%AF%A2"));

    // A missing address and one of the wrong type both give no URL, rather than a mailto link
    // without a usable recipient.
    EXPECT_EQ(AboutView::contactURL(bundle({})), std::nullopt);
    EXPECT_EQ(AboutView::contactURL(bundle({{QStringLiteral("CorvelleSupportEmail"), 3}})), std::nullopt);
}

TEST(AboutView, TheLinksOpenTheMailAndTheFeedbackAndEscIsDone) {
    AboutWorld world;
    ASSERT_TRUE(test::showActive(world.view));
    auto* contact = test::findByAccessibleName<QAbstractButton>(&world.view, QStringLiteral("联系开发者"));
    ASSERT_NE(contact, nullptr);
    QTest::mouseClick(contact, Qt::LeftButton);
    const QString log = world.state.file(QStringLiteral("workspace-events.jsonl"));
    // The log is waited for before it is opened, so the test does not depend on it being there the
    // moment the click returns.
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(log); }));
    QFile events(log);
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    EXPECT_TRUE(events.readAll().contains("mailto:help@example.com?subject=Corvelle%20%E5%92%A8%E8%AF%A2"));

    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(&world.view, QStringLiteral("反馈与建议")),
                      Qt::LeftButton);
    EXPECT_EQ(world.feedbacks, 1);
    EXPECT_EQ(world.dones, 0);

    // The key goes to the native window, which exists only once the view has been shown. Neither
    // link may have counted as done before this point.
    QTest::keyClick(world.view.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return world.dones == 1; }));
}

TEST(AboutView, WithoutAMailboxThereIsNoContactLink) {
    AboutWorld world(ColorScheme::light, {});
    EXPECT_EQ(test::findByAccessibleName<QAbstractButton>(&world.view, QStringLiteral("联系开发者")),
              nullptr);
}

TEST(ApplicationIcon, AnUnreadableResourceFallsBackToTheExecutablesIcon) {
    const test::TempDir state;
    const SimulatedWorkspace workspace(state.path());
    EXPECT_FALSE(ApplicationIcon::load(ApplicationIcon::resource(), workspace).isNull());
    const QIcon own = ApplicationIcon::load(ApplicationIcon::resource(), workspace);
    // QIcon has no equality operator, and a non-null icon does not tell which source was used, so
    // the icons are compared as 32-pixel images.
    const QIcon fallback = ApplicationIcon::load(QStringLiteral(":/missing/AppIcon.svg"), workspace);
    const QIcon executable = workspace.icon(QCoreApplication::applicationFilePath());
    EXPECT_EQ(fallback.pixmap(32).toImage(), executable.pixmap(32).toImage());
    EXPECT_NE(own.pixmap(32).toImage(), executable.pixmap(32).toImage());
}

TEST(AboutView, RendersInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        AboutWorld world(scheme);
        // The view is never shown here, so it gets its preferred size by hand before it is
        // grabbed.
        world.view.resize(world.view.sizeHint());
        const QImage image = world.view.grab().toImage();
        const bool dark = scheme == ColorScheme::dark;
        test::saveRender(image, dark ? QStringLiteral("about-dark") : QStringLiteral("about-light"));
        const QColor background = UiColors::forScheme(scheme).windowBackground;
        EXPECT_TRUE(test::near(image.pixelColor(4, image.height() / 2), background));
        // The icon is drawn in the middle of the header.
        auto* icon = world.view.findChild<QLabel*>(QStringLiteral("aboutIcon"));
        ASSERT_NE(icon, nullptr);
        // geometry() is in logical pixels and the image in device pixels: a centre at (100, 60)
        // with a ratio of 2 is sampled at (200, 120). The position is relative to the label's
        // parent, so that parent must share the view's origin.
        const QPoint centre = icon->geometry().center() * image.devicePixelRatio();
        EXPECT_FALSE(test::near(image.pixelColor(centre), background)) << "the icon is missing";
    }
}
