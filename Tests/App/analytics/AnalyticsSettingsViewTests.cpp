/*
 * Drives the usage-statistics section of the preferences, its consent dialog and its privacy sheet
 * with clicks and key presses, and compares what they show with the service, the file on disk and
 * the requests a local HTTPS server has logged. A fixture test calls build() first; the helpers
 * that click, answer and compare then work on the section it made. The collector and the data
 * folder outlast a build, so a test can build again over the same file and request count. Answers
 * from the collector arrive through the event loop, which is why tests wait for a state of the
 * service before they check the final look. The parameterised class at the end repeats the states
 * in both colour schemes and inspects the drawn pixels.
 */
#include "AnalyticsCollectorAnswer.h"
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "LocalHttpsServer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "analytics/AnalyticsService.h"
#include "analytics/AnalyticsSettingsView.h"
#include "analytics/PrivacyPolicyView.h"
#include "kit/KitTestSupport.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsToggle.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace corvelle {
namespace {

using test::LocalHttpsServer;
using test::LoggedRequest;
using test::processPendingEvents;
using test::TestRoute;
using test::waitUntil;

// The texts are written out here and not taken from the view, so a change of wording there has to
// be repeated here. The four statuses exclude one another, while a notice has a row of its own and
// can stand beside any of them.
const QString unconfiguredStatus = QStringLiteral("当前构建未启用统计服务，不会采集或上传使用统计。");
const QString offStatus =
    QStringLiteral("未开启分享：不生成统计安装标识，不记录使用数据，也不连接统计服务。");
const QString waitingStatus = QStringLiteral(
    "已同意，等待统计服务就绪。连接成功前不生成使用统计安装标识或记录使用数据，就绪后会自动开始。");
const QString onStatus = QStringLiteral("已开启分享，统计记录在本机汇总后发送；你可随时在此关闭。");
const QString unreadableNotice =
    QStringLiteral("统计设置无法读取，已停止上报。可点击“关闭并清除本机统计”重置。");
const QString clearedNotice =
    QStringLiteral("已关闭分享，并清除本机统计。已经接收的数据不会因此从服务端删除。");

// Goes into the names of saved images and of the parameterised tests. GoogleTest accepts only
// letters, digits and underscores in the latter, so the words have to stay that plain.
const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

// Receives the links the desktop is asked to open.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    // Qt finds the receiving method by the name given here, through the meta-object. That is why
    // the class carries Q_OBJECT and `open` has to stay a slot with a single URL argument.
    explicit LinkCatcher(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    // A URL handler counts for the whole process, so the catcher takes it back when it goes out of
    // scope; otherwise later links of the scheme would not reach the desktop's own handling.
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

// The collector on 127.0.0.1, trusted through SSL_CERT_FILE: it identifies itself to a probe and
// acknowledges every report at its revision, or refuses everything while `refusing`.
class Collector {
public:
    // The certificate file is written before the variable names it, and both happen while the
    // fixture is being constructed, before build() makes a service that could open a connection.
    Collector() {
        test::writeFile(folder_.file(QStringLiteral("ca.pem")), authority_.pem());
        environment_.set("SSL_CERT_FILE", folder_.file(QStringLiteral("ca.pem")));
        // A certificate folder configured on the machine would otherwise be a second source of
        // authorities beside the one written here.
        environment_.unset("SSL_CERT_DIR");
        // The handler reads `refusing` anew at each request, so a test can change the collector's
        // behaviour without restarting the server or changing its address.
        server_.respond("/v1/analytics", [this](const LoggedRequest& request) {
            if (refusing) {
                TestRoute route;
                route.status = 503;
                return route;
            }
            return test::analyticsCollectorAnswer(request);
        });
    }

    QUrl endpoint() const { return server_.url(QStringLiteral("/v1/analytics")); }
    // Refused requests count as well: the server logs the request whatever the answer. Tests use
    // this to see that a probe was made, or that none was.
    qsizetype requests() const { return server_.requests().size(); }

    // Set it before build() when the very first probe has to fail.
    bool refusing = false;

private:
    // Declared first and so destroyed last: the environment stays as set until the server, the
    // authority and the folder with the certificate are gone.
    test::ScopedEnvironment environment_;
    test::TempDir folder_;
    // Has to precede the server, whose initialiser takes the authority.
    test::TestCertificateAuthority authority_{QStringLiteral("Corvelle Consent CA")};
    LocalHttpsServer server_{authority_};
};

// The real service on a temporary data folder, reporting to the local collector, and its section on a shown
// page of the preferences' width.
class AnalyticsSettingsViewTest : public ::testing::Test {
protected:
    // The scheme is fixed when the fixture is constructed, because the colours have to be in place
    // before any widget exists. The rendering class passes its parameter here; the other tests run
    // in the light scheme.
    explicit AnalyticsSettingsViewTest(ColorScheme scheme = ColorScheme::light) : scheme_(scheme, true) {}

    QString file() const { return data.file(QStringLiteral("analytics.json")); }

    // How the bundle information sets the feature up.
    enum class Setup { configured, featureOff, refusedCollector };

    // Can be called several times in one test. Each call replaces the page and the service but
    // keeps the data file, the collector and its request count, which is how a test starts over a
    // file it has just written. References to an earlier section, dialog or sheet end with the
    // next call.
    AnalyticsSettingsView& build(Setup setup = Setup::configured, const BundleInfo& bundle = BundleInfo()) {
        // The page goes before the service, since the section on it was built with a reference to
        // that service.
        page.reset();
        service.reset();
        AnalyticsService::Options options;
        options.fileURL = file();
        options.endpoint = collector.endpoint();
        if (setup == Setup::refusedCollector) {
            options.endpoint->setScheme(QStringLiteral("http"));
        }
        options.featureEnabled = setup != Setup::featureOff;
        service = std::make_unique<AnalyticsService>(options, AnalyticsService::Collaborators{});
        page = std::make_unique<QWidget>();
        page->setFixedWidth(520);
        auto* layout = new QVBoxLayout(page.get());
        // The page owns the section as its parent; `section` only points to it and is valid until
        // the next build().
        section = new AnalyticsSettingsView(*service, configuration, page.get(), bundle);
        layout->addWidget(section);
        // The stretch takes the spare height, so the section keeps its natural size at the top of
        // the page.
        layout->addStretch(1);
        test::showActive(*page);
        processPendingEvents();
        return *section;
    }

    // The toggle switched by the user.
    void flipToggle() {
        // Handling the events here lets callers check the outcome straight away, be it the dialog
        // after switching on or the new status after switching off.
        section->toggle()->click();
        processPendingEvents();
    }

    // Needs a toggle that is off, since switching off asks nothing. The reference is good until
    // the dialog is answered; afterwards consentDialog() is null, and tests ask the section again.
    NoticeSheet& openConsentDialog() {
        flipToggle();
        EXPECT_NE(section->consentDialog(), nullptr) << "turning the toggle on asks first";
        return *section->consentDialog();
    }

    // Buttons are found by their visible title. A failed ASSERT leaves only this helper, so the
    // message carries the missing title while the calling test goes on.
    void press(NoticeSheet& dialog, const QString& title) {
        SettingsActionButton* button = dialog.button(title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        button->click();
        processPendingEvents();
    }

    // Consent given in the dialog, as the user gives it.
    void consent() { press(openConsentDialog(), QStringLiteral("同意并开启")); }

    // The sheet lives until it is closed, after which policySheet() is null. A later look at the
    // policy needs another call.
    PrivacyPolicyView& openPolicy() {
        section->policyButton()->click();
        processPendingEvents();
        EXPECT_NE(section->policySheet(), nullptr);
        return *section->policySheet();
    }

    // The state the section shows: toggle, its switch being usable, the status, the clear button and the
    // notice row.
    void expectShown(bool on, bool toggleEnabled, const QString& status, bool clearEnabled,
                     const std::optional<QString>& notice) {
        EXPECT_EQ(section->toggle()->isChecked(), on);
        EXPECT_EQ(section->toggle()->isEnabled(), toggleEnabled);
        EXPECT_EQ(section->statusLabel()->text(), status);
        EXPECT_EQ(section->clearButton()->isEnabled(), clearEnabled);
        // isVisibleTo() asks whether the row would show if the section did, so the check does not
        // depend on the state of the window itself.
        EXPECT_EQ(section->noticeLabel()->isVisibleTo(section), notice.has_value());
        // Without an expected notice only the hidden row matters; a text left in the label is not
        // compared.
        if (notice) {
            EXPECT_EQ(section->noticeLabel()->text(), *notice);
        }
    }

    // The first member, so it is constructed before all others and destroyed after them.
    test::EnvironmentScope scheme_;
    Collector collector;
    test::TempDir data;
    Configuration configuration;
    // Declared after the collector it reports to and before the page that shows it. Destruction
    // runs the other way round: page, service, then the configuration, the folder and the
    // collector.
    std::unique_ptr<AnalyticsService> service;
    std::unique_ptr<QWidget> page;
    AnalyticsSettingsView* section = nullptr;
};

// Both ways of having no collector must look alike. The clear button depends on something else: it
// is disabled while there is no notice and enabled once one is shown, even though the toggle stays
// unusable.
TEST_F(AnalyticsSettingsViewTest, WithoutACollectorTheToggleIsDisabledAndTheStatusSaysSo) {
    for (const Setup setup : {Setup::featureOff, Setup::refusedCollector}) {
        build(setup);
        expectShown(false, false, unconfiguredStatus, false, std::nullopt);
    }

    // A notice, here the one of an unreadable file, makes the clear button the way out.
    test::writeFile(file(), "not a ledger");
    build(Setup::refusedCollector);
    expectShown(false, false, unconfiguredStatus, true, unreadableNotice);
    section->clearButton()->click();
    processPendingEvents();
    // Clearing replaces the notice but cannot provide a collector, so the toggle stays disabled.
    // The button stays enabled because the new notice is still up.
    expectShown(false, false, unconfiguredStatus, true, clearedNotice);
    // The count runs over all three builds of this test.
    EXPECT_EQ(collector.requests(), 0);
}

TEST_F(AnalyticsSettingsViewTest, TurningTheToggleOnAsksAndDecliningLeavesEverythingAsItWas) {
    build();
    expectShown(false, true, offStatus, false, std::nullopt);

    NoticeSheet& dialog = openConsentDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("分享使用统计？"));
    EXPECT_TRUE(dialog.text().startsWith(QStringLiteral("同意后，Corvelle 会在使用统计服务连接成功时")));
    // A click on a checkable button flips it at once, so the section has to take the switch back
    // until the answer is in.
    EXPECT_FALSE(section->toggle()->isChecked()) << "the switch stays off while asking";
    EXPECT_FALSE(service->sharingEnabled());
    press(dialog, QStringLiteral("暂不开启"));
    EXPECT_EQ(section->consentDialog(), nullptr);

    // Esc and Return decline as well.
    QTest::keyClick(&openConsentDialog(), Qt::Key_Escape);
    processPendingEvents();
    EXPECT_EQ(section->consentDialog(), nullptr);
    // Return must not count as consent, so the affirmative button cannot be the one the key
    // triggers.
    QTest::keyClick(&openConsentDialog(), Qt::Key_Return);
    processPendingEvents();
    EXPECT_EQ(section->consentDialog(), nullptr);

    expectShown(false, true, offStatus, false, std::nullopt);
    // Building the service over an empty folder, and asking three times, must leave no file
    // either.
    EXPECT_FALSE(QFile::exists(file())) << "nothing saved";
    EXPECT_EQ(collector.requests(), 0) << "no request made";
}

// Reading the policy ends the question without an answer. The user has to switch the toggle again
// to be asked once more.
TEST_F(AnalyticsSettingsViewTest, ThePolicyFromTheDialogClosesItAndLeavesSharingOff) {
    build();
    press(openConsentDialog(), QStringLiteral("查看隐私政策"));
    EXPECT_EQ(section->consentDialog(), nullptr);
    ASSERT_NE(section->policySheet(), nullptr);
    EXPECT_TRUE(section->policySheet()->isVisible());
    QTest::keyClick(section->policySheet(), Qt::Key_Escape);
    processPendingEvents();
    EXPECT_EQ(section->policySheet(), nullptr);
    EXPECT_EQ(section->consentDialog(), nullptr) << "closing the policy does not reopen the dialog";
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_EQ(collector.requests(), 0);
}

TEST_F(AnalyticsSettingsViewTest, AcceptingGivesConsentAndTheSectionFollowsTheService) {
    build();
    consent();
    // The probe is on its way: nothing has answered yet.
    EXPECT_TRUE(service->sharingEnabled());
    // The notice at this moment depends on how far the service has come, so the expected value is
    // read from the service: the check is that the section mirrors it.
    expectShown(true, true, waitingStatus, true, service->notice());
    // Waits for the notice to go as well, because the next check expects an empty notice row.
    ASSERT_TRUE(waitUntil([this] { return !service->awaitingActivation() && !service->notice(); }));
    EXPECT_GE(collector.requests(), 2) << "the probe and the first report";
    expectShown(true, true, onStatus, true, std::nullopt);

    // Withdrawing with the toggle.
    flipToggle();
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_EQ(section->consentDialog(), nullptr) << "turning it off asks nothing";
    // The status is the same as before any consent. What differs is the notice, and with it the
    // clear button, which was disabled in a fresh section and is enabled here.
    expectShown(false, true, offStatus, true, clearedNotice);
}

TEST_F(AnalyticsSettingsViewTest, WithdrawingWhileAwaitingActivationReturnsToOff) {
    // Set ahead of build(), so that the probe following the consent is answered with 503.
    collector.refusing = true;
    build();
    consent();
    // The first wait ends with the single probe and some notice; the second waits for the text
    // that follows the refusal, since an earlier notice may still be showing.
    ASSERT_TRUE(waitUntil([this] { return collector.requests() == 1 && service->notice() != std::nullopt; }));
    ASSERT_TRUE(waitUntil([this] {
        return service->notice() == QStringLiteral("统计服务暂未就绪，将自动重试；当前不采集使用数据。");
    }));
    expectShown(true, true, waitingStatus, true, service->notice());

    // The clear button withdraws consent just as the toggle does, here before the service was ever
    // active.
    section->clearButton()->click();
    processPendingEvents();
    expectShown(false, true, offStatus, true, clearedNotice);
    EXPECT_FALSE(service->ledger().awaitingActivation());
}

TEST_F(AnalyticsSettingsViewTest, AnUnreadableLedgerTakesNoConsentUntilTheClearButtonResetsIt) {
    test::writeFile(file(), "not a ledger");
    build();
    expectShown(false, true, offStatus, true, unreadableNotice);
    // The dialog still appears and is accepted, yet the section stays off: a file that cannot be
    // read must not be overwritten by a consent.
    consent();
    expectShown(false, true, offStatus, true, unreadableNotice);
    // Byte for byte the old content, which leaves the decision to discard it to the clear button.
    EXPECT_EQ(test::readAll(file()), "not a ledger");

    section->clearButton()->click();
    processPendingEvents();
    expectShown(false, true, offStatus, true, clearedNotice);
    EXPECT_EQ(collector.requests(), 0);
    // The same steps that had no effect above now switch sharing on, which shows that the reset
    // removed the obstacle.
    consent();
    EXPECT_TRUE(section->toggle()->isChecked());
    EXPECT_TRUE(waitUntil([this] { return collector.requests() > 0; }));
}

TEST_F(AnalyticsSettingsViewTest, ThePrivacySheetHoldsTheEightSectionsAndTheContactAndEscCloses) {
    build(Setup::configured,
          BundleInfo(QVariantMap{
              {BundleInfo::supportEmailKey(), QStringLiteral("privacy@corvelle.example")},
              {BundleInfo::updateFeedURLKey(), QStringLiteral("https://updates.corvelle.example/a.xml")}}));
    PrivacyPolicyView& sheet = openPolicy();
    EXPECT_EQ(sheet.size(), QSize(570, 600));
    EXPECT_TRUE(sheet.isVisible());

    // The document is read block by block. A heading is recognised by its demi-bold weight and the
    // contact by its anchor, so a change of the heading weight would empty this list.
    QStringList titles;
    QString link;
    for (QTextBlock block = sheet.text()->document()->begin(); block.isValid(); block = block.next()) {
        // Looking at the first fragment is enough here, because a heading or the address fills its
        // block alone; the comparison below confirms that for the address.
        const QTextCharFormat format = block.begin().fragment().charFormat();
        if (format.fontWeight() == QFont::DemiBold) {
            titles.append(block.text());
        }
        if (format.isAnchor()) {
            link = format.anchorHref();
            EXPECT_EQ(block.text(), QStringLiteral("privacy@corvelle.example"));
        }
    }
    EXPECT_EQ(titles, (QStringList{
                          QStringLiteral("由你决定是否分享使用统计"),
                          QStringLiteral("使用统计包含什么"),
                          QStringLiteral("用于关联统计的信息"),
                          QStringLiteral("不会作为使用统计上传的内容"),
                          QStringLiteral("接收方、安全和保存期限"),
                          QStringLiteral("关闭与本机清理"),
                          QStringLiteral("更新请求与活跃安装数"),
                          QStringLiteral("反馈由你主动提交"),
                          QStringLiteral("隐私咨询"),
                      }));
    const QString text = sheet.text()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("使用统计通过 HTTPS 发送至 127.0.0.1，由 Corvelle 开发者")));
    EXPECT_TRUE(text.contains(QStringLiteral("网络连接会向 updates.corvelle.example 及其 CDN")));
    EXPECT_TRUE(text.contains(QStringLiteral("可以通过以下邮箱联系。")));
    // A scroll bar has a maximum above 0 only when the text is taller than the view.
    EXPECT_GT(sheet.text()->verticalScrollBar()->maximum(), 0) << "the text scrolls inside the sheet";
    EXPECT_EQ(sheet.text()->verticalScrollBar()->value(), 0) << "it opens at its beginning";

    // The link writes a new message through the desktop.
    ASSERT_EQ(QUrl(link), CorvellePrivacy::contactURL(BundleInfo(
                              QVariantMap{{BundleInfo::supportEmailKey(), "privacy@corvelle.example"}})));
    // Installed before the signal is sent, so the link ends up in `opened` and no mail program is
    // started.
    LinkCatcher mail(QStringLiteral("mailto"));
    // Sent directly, which spares the test from finding the link's position on the screen.
    Q_EMIT sheet.text()->anchorClicked(QUrl(link));
    EXPECT_EQ(mail.opened, QList<QUrl>{QUrl(link)});

    QTest::keyClick(&sheet, Qt::Key_Escape);
    processPendingEvents();
    EXPECT_EQ(section->policySheet(), nullptr);

    // Opening the policy a second time also shows that closing it with Esc left the section able
    // to make a new one.
    openPolicy().doneButton()->click();
    processPendingEvents();
    EXPECT_EQ(section->policySheet(), nullptr);
}

TEST_F(AnalyticsSettingsViewTest, WithoutASupportAddressThePolicyOffersNoLink) {
    build(Setup::featureOff);
    PrivacyPolicyView& sheet = openPolicy();
    for (QTextBlock block = sheet.text()->document()->begin(); block.isValid(); block = block.next()) {
        // Each fragment is examined, not just the first of a block, because an anchor could start
        // in the middle of a paragraph.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            EXPECT_FALSE(fragment.fragment().charFormat().isAnchor()) << block.text().toStdString();
        }
    }
    const QString text = sheet.text()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("数据处理方：Corvelle 开发者。此版本未提供隐私咨询邮箱。")));
    EXPECT_FALSE(text.contains(QStringLiteral("以下邮箱")));
    // The collector has an address in this build, but the feature is off, and then the text uses
    // its placeholder. The default bundle has no feed either, hence the second placeholder.
    EXPECT_TRUE(text.contains(QStringLiteral("发送至 统计服务（此版本未配置），")));
    EXPECT_TRUE(text.contains(QStringLiteral("网络连接会向 更新源（此版本未配置） 及其 CDN")));
}

TEST(CorvellePrivacy, TheContactIsAMailToTheSupportAddressWithTheEncodedSubject) {
    // `path` is the expected decoded address; without a value no URL may result.
    struct Case {
        const char* name;
        QVariant address;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {"an address", QStringLiteral("privacy@corvelle.example"),
         QStringLiteral("privacy@corvelle.example")},
        {"with blanks around it", QStringLiteral("  privacy@corvelle.example\n"),
         QStringLiteral("privacy@corvelle.example")},
        // What would end the address stays part of it.
        {"with a query of its own", QStringLiteral("a@b.example?cc=x@y.example"),
         QStringLiteral("a@b.example?cc=x@y.example")},
        {"none", QVariant(), std::nullopt},
        {"empty", QStringLiteral("  "), std::nullopt},
        {"not a text", 42, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap information;
        // Separates a missing key from a blank text: an invalid variant is not inserted at all,
        // while "  " is inserted and has to be rejected after trimming.
        if (c.address.isValid()) {
            information.insert(BundleInfo::supportEmailKey(), c.address);
        }
        const std::optional<QUrl> url = CorvellePrivacy::contactURL(BundleInfo(information));
        ASSERT_EQ(url.has_value(), c.path.has_value());
        if (!url) {
            continue;
        }
        EXPECT_TRUE(url->isValid());
        EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url->path(QUrl::FullyDecoded), *c.path);
        const QUrlQuery query(*url);
        // A single item means that nothing from the address became a query: in the case above
        // there is a subject but no cc.
        ASSERT_EQ(query.queryItems().size(), 1);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  QStringLiteral("Corvelle 隐私咨询"));
        // The space has to be %20, as a plus sign would appear literally in a mail subject. The
        // Chinese characters are percent-encoded UTF-8, three bytes each.
        EXPECT_TRUE(url->toString(QUrl::FullyEncoded)
                        .endsWith(QStringLiteral("?subject=Corvelle%20%E9%9A%90%E7%A7%81%E5%92%A8%E8%AF%A2")))
            << url->toString(QUrl::FullyEncoded).toStdString();
    }
}

// The ink of the text drawn in `area`: the pixel farthest from the background.
QColor inkIn(const QImage& image, const QRect& area, const QColor& background) {
    // An area outside the image clips to nothing, and the background itself comes back.
    QColor ink = background;
    // Below the smallest possible distance, so the first pixel is taken even when it equals the
    // background.
    int farthest = -1;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The channel differences are added up, giving 0 to 765. On white, a smoothed edge of
            // (128, 128, 128) has 381 and a stroke of (60, 60, 60) has 585, so the core of a
            // stroke wins over its edges.
            const int distance = std::abs(pixel.red() - background.red()) +
                                 std::abs(pixel.green() - background.green()) +
                                 std::abs(pixel.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    }
    return ink;
}

class AnalyticsSettingsViewRender : public AnalyticsSettingsViewTest,
                                    public ::testing::WithParamInterface<ColorScheme> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so it can already choose the
    // scheme here.
    AnalyticsSettingsViewRender() : AnalyticsSettingsViewTest(GetParam()) {}

    // The section as drawn, saved, with the status line drawn in the secondary ink.
    void renderStatus(const QString& name, const QString& status) {
        // Makes sure that the picture shows the intended state. On a mismatch nothing is drawn or
        // saved for it.
        ASSERT_EQ(section->statusLabel()->text(), status);
        // Status texts differ in length and can change the height of the label. The posted layout
        // requests are delivered repeatedly, so that the geometry has settled before the label's
        // position is read.
        for (int level = 0; level < 6; ++level) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        processPendingEvents();
        const QImage image = test::renderOnBackground(page.get());
        test::saveRender(image, QStringLiteral("analytics-section-%1-%2").arg(name, schemeName(GetParam())));
        const UiColors colors = UiEnvironment::shared().colors();
        // The fill of the card can be translucent, so the colour behind the text is the fill laid
        // over the window background. Measuring against another colour could make the card itself
        // look like the ink.
        const QColor card = test::composited(colors.windowBackground, colors.cardFill);
        // The label's rectangle is translated into the page's coordinates, because the image shows
        // the whole page.
        const QRect area(section->statusLabel()->mapTo(page.get(), QPoint(0, 0)),
                         section->statusLabel()->size());
        const QColor ink = inkIn(image, area, card);
        // Thin smoothed strokes may not reach the full colour anywhere, hence the tolerance.
        EXPECT_TRUE(test::near(ink, colors.secondaryText, 40))
            << name.toStdString() << ": " << ink.name().toStdString() << " instead of "
            << colors.secondaryText.name().toStdString();
    }
};

TEST_P(AnalyticsSettingsViewRender, EachStatusLineIsDrawnInTheSecondaryInk) {
    build(Setup::featureOff);
    renderStatus(QStringLiteral("unconfigured"), unconfiguredStatus);
    // Refusal keeps the service waiting, so that state stays still long enough to be drawn.
    collector.refusing = true;
    build();
    renderStatus(QStringLiteral("off"), offStatus);
    consent();
    ASSERT_TRUE(waitUntil([this] { return collector.requests() == 1 && service->notice(); }));
    renderStatus(QStringLiteral("waiting"), waitingStatus);

    collector.refusing = false;
    // The next build must not find the earlier consent: consent() needs a toggle that is off, or
    // the dialog would not come up.
    QFile::remove(file());
    build(Setup::configured, BundleInfo(QVariantMap{{BundleInfo::supportEmailKey(),
                                                     QStringLiteral("privacy@corvelle.example")}}));
    consent();
    ASSERT_TRUE(waitUntil([this] { return !service->awaitingActivation() && !service->notice(); }));
    renderStatus(QStringLiteral("on"), onStatus);

    PrivacyPolicyView& sheet = openPolicy();
    processPendingEvents();
    test::saveRender(sheet.grab().toImage(), QStringLiteral("privacy-policy-%1").arg(schemeName(GetParam())));
    NoticeSheet* dialog = nullptr;
    sheet.reject();
    processPendingEvents();
    // Sharing is on at this point, so the first flip switches it off and the one inside
    // openConsentDialog() asks again.
    flipToggle();
    openConsentDialog();
    dialog = section->consentDialog();
    ASSERT_NE(dialog, nullptr);
    test::saveRender(dialog->grab().toImage(),
                     QStringLiteral("consent-dialog-%1").arg(schemeName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Schemes, AnalyticsSettingsViewRender,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const ::testing::TestParamInfo<ColorScheme>& scheme) {
                             // Turns the numeric suffix into a word, so the tests end in /light
                             // and /dark.
                             return std::string(schemeName(scheme.param));
                         });

} // namespace
} // namespace corvelle

#include "AnalyticsSettingsViewTests.moc"
