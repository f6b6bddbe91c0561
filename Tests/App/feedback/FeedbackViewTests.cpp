/*
 * Drives the feedback window's view the way a user does, with clicks and typed text, and compares
 * what it shows with what the store, the archive on disk and a local HTTPS service hold. Each test
 * builds a ViewWorld, writes an archive if the case needs one, opens the view, then acts and
 * checks. Store work that takes time is followed with waitUntil or awaitTask, while states that
 * last only during such work are checked right after the click, before the event loop runs again.
 * Faults are staged from outside: an intercept in front of the service, a broken or missing file,
 * or a fake timer fired by hand. The environment and the application palette belong to the whole
 * process, so a ViewWorld sets them up when it is made and puts the light palette back at its end.
 */
#include "feedback/FeedbackView.h"

#include "AwaitTask.h"
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedWorkspace.h"
#include "TempDir.h"
#include "feedback/FeedbackArchive.h"
#include "feedback/FeedbackComposer.h"
#include "feedback/FeedbackDetail.h"
#include "feedback/FeedbackHistory.h"
#include "feedback/FeedbackLook.h"
#include "feedback/FeedbackWorld.h"
#include "feedback/LocalFeedbackService.h"
#include "kit/ApplicationPalette.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SymbolIcon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::LocalFeedbackService;
using test::LoggedRequest;
using test::TestRoute;
using test::waitUntil;

// The expected wording is spelled out here, not taken from the view, so a changed text in the
// window fails the tests until it is changed here too.
const QString soonText =
    QStringLiteral("反馈与建议功能将在未来几天内上线。你可以先写下想法，草稿会保存在本机。");
const QString unreachableServiceText =
    QStringLiteral("暂时无法连接反馈服务。你可以继续编辑，草稿会保存在本机。");
const QString checkingText = QStringLiteral("正在检查反馈服务…");
const QString submittedText = QStringLiteral("反馈已提交，感谢你的建议。");
const QString updatedText = QStringLiteral("反馈已更新。");
const QString pendingStatusText = QStringLiteral("内容已保存在本机，尚未确认送达。点击重试可安全确认。");
const QString problemPlaceholder = QStringLiteral("发生了什么？怎样操作可以重现？你期望的结果是什么？");
const QString suggestionPlaceholder = QStringLiteral("想改善什么？在什么场景下会用到？");

// Used as an intercept's answer to play a service that does not respond.
TestRoute dropped() {
    TestRoute route;
    route.drop = true;
    return route;
}

bool isHealthCheck(const LoggedRequest& request) {
    return request.path == "/health";
}

// Reads the colour from the widget's palette, so it sees a label coloured through WindowText but
// not one coloured by a style sheet.
QColor textColor(const QWidget* label) {
    return label->palette().color(QPalette::WindowText);
}

// Marks the checked segment with " ✓", so that one list comparison covers the titles, their order
// and the choice. With the first of two checked the result is "A ✓", "B".
QStringList segmentTitles(const QWidget* control) {
    QStringList titles;
    for (const QAbstractButton* segment : control->findChildren<QAbstractButton*>()) {
        titles.append(segment->text() + (segment->isChecked() ? QStringLiteral(" ✓") : QString()));
    }
    return titles;
}

// The texts of the labels shown below `root`, in the order they were made.
QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // Visibility is judged relative to root, so a label inside a hidden child is left out even
        // if the label itself was never hidden. Labels without text, such as those that hold a
        // picture, are skipped.
        if (label->isVisibleTo(root) && !label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

// The index is padded to twelve digits in the id, so index 7 gives an id ending in 000000000007,
// and it is also added to the time. Messages with rising indexes therefore have distinct ids and
// stand in time order.
FeedbackMessage message(const QString& author, const QString& body, int index = 0) {
    return {QStringLiteral("00000000-0000-4000-8000-%1").arg(index, 12, 10, QChar('0')), author, body,
            1767225600.0 + index};
}

// The real store on a data folder of the test's own, the feedback service on the local HTTPS server, and
// the window's view over them in a colour scheme, with the palette the program gives Qt's own widgets.
struct ViewWorld {
    // The members already exist when this body runs. The test authority's certificate has to be on
    // disk and named in SSL_CERT_FILE before a store connects, or the local service's certificate
    // would not be accepted. SSL_CERT_DIR is unset so that the environment names no other source.
    explicit ViewWorld(ColorScheme colorScheme = ColorScheme::light) : scheme(colorScheme) {
        ApplicationPalette::apply(scheme);
        test::writeFile(certificates.file(QStringLiteral("ca.pem")), authority.pem());
        variables.set("SSL_CERT_FILE", certificates.file(QStringLiteral("ca.pem")));
        variables.unset("SSL_CERT_DIR");
    }
    ~ViewWorld() {
        // The view goes first, so it is no longer there when the palette changes back. The palette
        // outlives this object, and a dark test would otherwise leave its colours to the next one.
        view.reset();
        ApplicationPalette::apply(ColorScheme::light);
    }

    // The archive the store will find; the service's address unless another is given.
    void writeArchive(FeedbackArchive archive) {
        // The archive is taken by value, so the caller's records stay as they were. An empty
        // endpoint stands for the running service's address, which is why confirmedRecord can
        // leave it out.
        for (FeedbackRecord& record : archive.records) {
            if (record.endpoint.isEmpty()) {
                record.endpoint = service.endpoint();
            }
        }
        // No store has run yet in most tests when the archive is written, so the folder may not
        // exist.
        QDir().mkpath(world.directory());
        test::writeFile(world.archivePath(), archive.encode());
    }

    // The store (for the service unless told otherwise) and the view on it, shown at the window's size.
    FeedbackView& open(const std::optional<QString>& endpoint) {
        // The store has to exist before the view, which is built on it. Calling this again in the
        // same ViewWorld uses the same data folder, and the tests rely on that to play a restart
        // of the program.
        store = world.store(endpoint);
        view = std::make_unique<FeedbackView>(*store, workspace);
        view->resize(780, 710);
        EXPECT_TRUE(test::showActive(*view));
        return *view;
    }
    FeedbackView& open() { return open(service.endpoint()); }

    // Opens the view on a store whose service has answered.
    FeedbackView& openAvailable() {
        // Submitting stays disabled until a check has been answered, so tests that submit start
        // here, while tests that only edit or browse can use open().
        open();
        test::awaitTask(store->checkAvailability());
        EXPECT_TRUE(store->serviceAvailable());
        return *view;
    }

    // Matches either the accessible name or the visible text, because icon buttons have no text to
    // go by. Buttons hidden within the view do not count, so a control on the page that is not
    // shown gives nullptr.
    template <typename T = QAbstractButton> T* button(const QString& name) const {
        for (T* found : view->findChildren<T*>()) {
            if ((found->accessibleName() == name || found->text() == name) &&
                found->isVisibleTo(view.get())) {
                return found;
            }
        }
        return nullptr;
    }

    void click(const QString& name) const {
        QAbstractButton* found = button(name);
        // A failed assertion returns from click() only; the calling test carries on and reports
        // its own failures after this one.
        ASSERT_NE(found, nullptr) << name.toStdString();
        ASSERT_TRUE(found->isEnabled()) << name.toStdString();
        // A check box answers on its box and title, at its leading end.
        const QPoint at =
            qobject_cast<QCheckBox*>(found) ? QPoint(6, found->height() / 2) : found->rect().center();
        QTest::mouseClick(found, Qt::LeftButton, {}, at);
    }

    QPlainTextEdit* editor(const QString& name) const {
        return test::findByAccessibleName<QPlainTextEdit>(view.get(), name);
    }

    // A picture the user may choose in the open panel.
    QUrl picture(const QString& name, const QColor& color) const {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(color);
        const QString path = pictures.file(name);
        EXPECT_TRUE(QImageWriter(path, "png").write(image));
        return QUrl::fromLocalFile(path);
    }

    QStringList bannerTexts() const {
        QStringList texts;
        // Follows the order of shownBanners() and takes the first label in each banner, so
        // comparing the whole list checks the order and also that no further banner is shown.
        for (const QWidget* banner : view->shownBanners()) {
            texts.append(banner->findChild<QLabel*>()->text());
        }
        return texts;
    }

    FeedbackHistory& history() const { return *view->historyPane(); }
    FeedbackDetail& detail() const { return *history().detail(); }

    // Chooses the ticket's row in the history list, as a click does.
    void chooseRow(const QString& id) const {
        // A row is recognised by the ticket id kept in its item's Qt::UserRole. The click goes to
        // the viewport because visualItemRect() gives its rectangle in viewport coordinates.
        QListWidget* list = history().list();
        for (int index = 0; index < list->count(); ++index) {
            if (list->item(index)->data(Qt::UserRole).toString() == id) {
                const QRect row = list->visualItemRect(list->item(index));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
                return;
            }
        }
        // Reached when no row carries the id. The failure is recorded and the test goes on with
        // its selection unchanged.
        ADD_FAILURE() << "no row for " << id.toStdString();
    }

    // Declared before environment, whose initialiser reads it; members are initialised in the
    // order of their declaration.
    ColorScheme scheme;
    // Motion reduced: a render shows controls in their final state, not midway.
    test::EnvironmentScope environment{scheme, true};
    test::ScopedEnvironment variables;
    test::TempDir certificates;
    test::TempDir pictures;
    // Has to stand before the service, which is constructed from it.
    test::TestCertificateAuthority authority{QStringLiteral("Corvelle Feedback Test CA")};
    LocalFeedbackService service{authority};
    test::FeedbackWorld world;
    SimulatedWorkspace workspace;
    // Empty until open() is called, so helpers that look into the view may be used only after
    // that.
    std::unique_ptr<FeedbackStore> store;
    std::unique_ptr<FeedbackView> view;
};

// Builds a ticket the service has already accepted: nothing pending and no follow-up begun. The
// tests then change just the field their case is about. The endpoint is left empty for
// writeArchive to fill in.
FeedbackRecord confirmedRecord(const QString& id, const QString& body,
                               std::vector<FeedbackMessage> messages = {}) {
    return {.ticket = {.id = id,
                       .category = FeedbackCategory::problem,
                       .body = body,
                       .diagnostics = std::nullopt,
                       .attachments = {},
                       .status = QStringLiteral("reviewing"),
                       .createdAt = 1767225600,
                       .updatedAt = 1767225600,
                       .messages = std::move(messages)},
            .endpoint = {},
            .pendingSubmission = false,
            .pendingMessage = std::nullopt,
            .draftMessage = std::nullopt};
}

const QString firstId = QStringLiteral("3f1e2d4c-0000-4000-8000-000000000001");
const QString secondId = QStringLiteral("3f1e2d4c-0000-4000-8000-000000000002");

// Where the service stands, as the availability banner says it: which address answered before, and
// whether the check answers now.
TEST(FeedbackView, TheAvailabilityBannerSaysWhereTheServiceStands) {
    // Maps to the archive's activatedEndpoint: no value for never, a foreign address for
    // elsewhere, and the test service's own address for here.
    enum class Known { never, elsewhere, here };
    struct Case {
        const char* name;
        bool endpoint;
        Known known;
        bool answers;
        bool shown;
        QString symbol;
        QString text;
        // Empty means that the banner shows no button, as with no endpoint, where there is nothing
        // to check.
        QString button;
    };
    const QString clock = QStringLiteral("clock");
    const QString wifi = QStringLiteral("wifi.exclamationmark");
    const QString soonButton = QStringLiteral("检查是否已上线");
    const QString reconnect = QStringLiteral("重新连接");
    const Case cases[] = {
        {"no endpoint", false, Known::never, false, true, clock, soonText, {}},
        {"never answered", true, Known::never, false, true, clock, soonText, soonButton},
        {"answered at another address", true, Known::elsewhere, false, true, clock, soonText, soonButton},
        {"answered here, unreachable now", true, Known::here, false, true, wifi, unreachableServiceText,
         reconnect},
        {"available", true, Known::here, true, false, wifi, unreachableServiceText, reconnect},
    };
    // Every case gets a world of its own, so an address remembered in one cannot change the banner
    // of the next.
    for (const Case& c : cases) {
        ViewWorld world;
        const std::optional<QString> here = world.service.endpoint();
        // The foreign address only has to differ from the service's own. An answer remembered from
        // another address must count the same as none, which is why the second and third rows
        // expect the same banner.
        world.writeArchive({.draft = {},
                            .records = {},
                            .activatedEndpoint = c.known == Known::here ? here
                                                 : c.known == Known::elsewhere
                                                     ? QStringLiteral("https://127.0.0.1:9")
                                                     : std::optional<QString>()});
        // Put in place before the view opens, so that no health check can be answered first. Other
        // requests get no value from the intercept.
        if (!c.answers) {
            world.service.intercept = [](const LoggedRequest& request) {
                return isHealthCheck(request) ? std::optional(dropped()) : std::nullopt;
            };
        }
        FeedbackView& view = world.open(c.endpoint ? here : std::nullopt);
        test::awaitTask(world.store->checkAvailability());
        ASSERT_FALSE(world.store->checkingService()) << c.name;

        EXPECT_EQ(view.availabilityBanner()->isVisibleTo(&view), c.shown) << c.name;
        // The symbol, text and button given in the available row are never compared. The submit
        // check below must not run for it either, since it is about a service that does not
        // answer.
        if (!c.shown) {
            continue;
        }
        EXPECT_EQ(view.availabilitySymbol()->symbolName(), c.symbol) << c.name;
        EXPECT_EQ(view.availabilityText()->text(), c.text) << c.name;
        EXPECT_FALSE(view.checkingLine()->isVisibleTo(&view)) << c.name;
        EXPECT_EQ(view.availabilityButton()->isVisibleTo(&view), !c.button.isEmpty()) << c.name;
        if (!c.button.isEmpty()) {
            EXPECT_EQ(view.availabilityButton()->text(), c.button) << c.name;
            EXPECT_TRUE(view.availabilityButton()->isEnabled()) << c.name;
        }
        EXPECT_FALSE(world.button(QStringLiteral("提交反馈"))->isEnabled())
            << c.name << ": nothing is submitted while the service does not answer";
    }
}

TEST(FeedbackView, TheBannersButtonChecksAgainAndShowsTheCheckUnderWay) {
    struct Case {
        const char* name;
        bool known;
        QString button;
        QString symbol;
        // A service known at this address has its text replaced while the check runs. One that
        // never answered keeps the announcement, and only the extra line tells of the check.
        QString whileChecking;
    };
    const Case cases[] = {
        {"known here", true, QStringLiteral("重新连接"), QStringLiteral("wifi.exclamationmark"),
         checkingText},
        {"never answered", false, QStringLiteral("检查是否已上线"), QStringLiteral("clock"), soonText},
    };
    for (const Case& c : cases) {
        ViewWorld world;
        world.writeArchive(
            {.draft = {},
             .records = {},
             .activatedEndpoint = c.known ? std::optional(world.service.endpoint()) : std::nullopt});
        FeedbackView& view = world.open();
        world.click(c.button);
        // The check has begun but cannot finish here, because nothing has run the event loop since
        // the click. The states asserted up to the wait below exist only in this gap.
        ASSERT_TRUE(world.store->checkingService()) << c.name;
        EXPECT_EQ(view.availabilitySymbol()->symbolName(), c.symbol) << c.name;
        EXPECT_EQ(view.availabilityText()->text(), c.whileChecking) << c.name;
        EXPECT_TRUE(view.checkingLine()->isVisibleTo(&view)) << c.name;
        EXPECT_TRUE(shownTexts(view.checkingLine()).contains(QStringLiteral("正在检查服务状态…"))) << c.name;
        EXPECT_FALSE(view.availabilityButton()->isEnabled()) << c.name << ": one check at a time";

        ASSERT_TRUE(waitUntil([&] { return !world.store->checkingService(); })) << c.name;
        EXPECT_FALSE(view.availabilityBanner()->isVisibleTo(&view)) << c.name << ": the service answered";
        // Exactly one request in all: opening the view sent none, and the click sent one.
        EXPECT_EQ(world.service.requestsTo("GET", "/health").size(), 1) << c.name;
    }
}

// The three messages are raised in the reverse of the order they must be shown in: first the
// notice, then the error, then the failed save. An order that merely followed their arrival would
// therefore fail.
TEST(FeedbackView, TheStoresMessagesShowInOrderWarningsFirst) {
    ViewWorld world;
    FeedbackView& view = world.openAvailable();
    world.editor(QStringLiteral("反馈内容"))->setPlainText(QStringLiteral("菜单栏图标在深色面板上看不清。"));
    world.click(QStringLiteral("提交反馈"));
    ASSERT_TRUE(waitUntil([&] { return world.store->notice() == submittedText; }));
    EXPECT_EQ(world.bannerTexts(), QStringList{submittedText});

    // A file that is no picture fails its import, which keeps the notice.
    const QString notPicture = world.pictures.file(QStringLiteral("notes.png"));
    test::writeFile(notPicture, "not an image");
    // The panel's answer is set before the click that opens the panel.
    world.world.panel->answer(QList<QUrl>{QUrl::fromLocalFile(notPicture)});
    // A successful submission moves the view to the history. The composer has to be shown again,
    // because click() finds only visible buttons.
    world.click(QStringLiteral("写反馈"));
    world.click(QStringLiteral("添加截图"));
    // Both conditions are needed: the error has to be there, and the import must be over before
    // the next step edits the draft.
    ASSERT_TRUE(waitUntil([&] { return world.store->error().has_value() && !world.store->busy(); }));

    // An archive that cannot be written: a folder stands where it belongs.
    QFile::remove(world.world.archivePath());
    ASSERT_TRUE(QDir().mkpath(world.world.archivePath()));
    world.editor(QStringLiteral("反馈内容"))->setPlainText(QStringLiteral("再写一条"));
    // The edit only starts a timer for the save. Firing the one started last makes the save run
    // now, without waiting. The list must not be empty, since size() - 1 would then not be a valid
    // index.
    ASSERT_FALSE(world.world.timers.started().empty());
    world.world.timers.fire(world.world.timers.started().size() - 1);
    ASSERT_TRUE(world.store->persistenceError().has_value());

    EXPECT_EQ(world.bannerTexts(),
              (QStringList{*world.store->persistenceError(), *world.store->error(), submittedText}));
    const QList<QWidget*> banners = view.shownBanners();
    ASSERT_EQ(banners.size(), 3);
    const UiColors colors = UiColors::forScheme(ColorScheme::light);
    for (int index = 0; index < 3; ++index) {
        // The first two banners, the failed save and the error, are warnings; the third is the
        // notice.
        const bool warning = index < 2;
        EXPECT_EQ(banners[index]->findChild<SymbolIcon*>()->symbolName(),
                  warning ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark.circle"))
            << index;
        EXPECT_EQ(banners[index]->findChild<SymbolIcon*>()->color(), warning ? colors.warning : colors.accent)
            << index;
        EXPECT_EQ(textColor(banners[index]->findChild<QLabel*>()), warning ? colors.warning : colors.accent)
            << index;
        // Each banner has to lie above the next. The last has no successor, so index 2 is compared
        // with the height of the view instead.
        EXPECT_LT(banners[index]->y(), index + 1 < 3 ? banners[index + 1]->y() : view.height()) << index;
    }
}

TEST(FeedbackView, TheCounterCountsScalarsAndPast5000TurnsOrangeAndStopsTheSubmit) {
    struct Case {
        const char* name;
        QString body;
        QString counter;
        bool over;
    };
    // One flag is two scalars but four UTF-16 units, and a reader sees a single character. 2500
    // flags are thus 5000 scalars in a QString of length 10000, so counting units or visible
    // characters would give 10000 or 2500 and fail.
    const QString flag = QStringLiteral("🇨🇳");
    const Case cases[] = {
        {"5000 letters", QString(5000, QChar('a')), QStringLiteral("5000 / 5000"), false},
        {"5001 letters", QString(5001, QChar('a')), QStringLiteral("5001 / 5000"), true},
        {"2500 flags of two scalars each", flag.repeated(2500), QStringLiteral("5000 / 5000"), false},
        {"2500 flags and one letter", flag.repeated(2500) + QChar('a'), QStringLiteral("5001 / 5000"), true},
    };
    // All cases share one world, since each replaces the whole body. Going from 5001 letters to
    // 5000 flags also shows that the colour and the button return to normal.
    ViewWorld world;
    FeedbackView& view = world.openAvailable();
    const UiColors colors = UiColors::forScheme(ColorScheme::light);
    for (const Case& c : cases) {
        world.editor(QStringLiteral("反馈内容"))->setPlainText(c.body);
        EXPECT_EQ(world.store->draft().body, c.body) << c.name;
        EXPECT_EQ(view.composer()->counter()->text(), c.counter) << c.name;
        EXPECT_EQ(textColor(view.composer()->counter()), c.over ? colors.warning : colors.secondaryText)
            << c.name;
        // Needs the service to be available, or the button would be disabled in every case.
        EXPECT_EQ(world.button(QStringLiteral("提交反馈"))->isEnabled(), !c.over) << c.name;
    }
}

TEST(FeedbackView, ThePlaceholderFollowsTheCategoryUntilTheFirstCharacter) {
    ViewWorld world;
    FeedbackView& view = world.open();
    QPlainTextEdit* body = world.editor(QStringLiteral("反馈内容"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(
        segmentTitles(test::findByAccessibleName(&view, QStringLiteral("反馈类型"))),
        (QStringList{QStringLiteral("功能建议 ✓"), QStringLiteral("遇到问题"), QStringLiteral("其他反馈")}));
    EXPECT_EQ(body->placeholderText(), suggestionPlaceholder);
    world.click(QStringLiteral("遇到问题"));
    EXPECT_EQ(world.store->draft().category, FeedbackCategory::problem);
    EXPECT_EQ(body->placeholderText(), problemPlaceholder);
    world.click(QStringLiteral("其他反馈"));
    // The third category has no placeholder of its own and goes back to the one used for
    // suggestions.
    EXPECT_EQ(body->placeholderText(), suggestionPlaceholder);

    // Ink in the box while it is empty; none once it holds a single space.
    const auto inked = [&] {
        const QImage image = body->viewport()->grab().toImage();
        const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += test::near(image.pixelColor(x, y), background, 12) ? 0 : 1;
            }
        }
        return count;
    };
    // The limits are loose on purpose of measure: a drawn line of text is far above 50 pixels
    // whatever the font, and fewer than 5 leaves room for stray ones.
    EXPECT_GT(inked(), 50);
    body->setFocus();
    QTest::keyClick(body, Qt::Key_Space);
    EXPECT_EQ(world.store->draft().body, QStringLiteral(" "));
    // Without focus, so that the text cursor draws no ink either.
    body->clearFocus();
    EXPECT_LT(inked(), 5) << "a body of spaces hides the placeholder";
}

TEST(FeedbackView, ScreenshotsComeFromThePanelUpToTwoAndGoWithTheirRemoveButton) {
    ViewWorld world;
    FeedbackView& view = world.open();
    world.world.panel->answer(QList<QUrl>{world.picture(QStringLiteral("a.png"), Qt::red),
                                          world.picture(QStringLiteral("b.png"), Qt::blue)});
    world.click(QStringLiteral("添加截图"));
    // The import goes on after the click returns. Waiting for both the count and the end of the
    // work keeps the checks from running halfway through.
    ASSERT_TRUE(
        waitUntil([&] { return world.store->draft().attachments.size() == 2 && !world.store->busy(); }));
    ASSERT_EQ(world.world.panel->requests.size(), 1);
    EXPECT_TRUE(world.world.panel->requests[0].allowsMultipleSelection);
    // The names come from the order of the pictures, not from their files: a.png becomes 截图-1.jpg
    // and b.png becomes 截图-2.jpg.
    EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("截图-1.jpg")));
    EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("截图-2.jpg")));
    int pictures = 0;
    for (const QLabel* label : view.composer()->findChildren<QLabel*>()) {
        // A label without a picture has a null pixmap, so this counts just the thumbnails on show.
        pictures += label->isVisibleTo(&view) && !label->pixmap().isNull() ? 1 : 0;
    }
    EXPECT_EQ(pictures, 2);
    EXPECT_FALSE(world.button(QStringLiteral("添加截图"))->isEnabled()) << "two is the most";

    world.click(QStringLiteral("移除截图-1.jpg"));
    // Lets the view finish dropping the removed chip before its labels are read again.
    test::processPendingEvents();
    ASSERT_EQ(world.store->draft().attachments.size(), 1u);
    // The remaining screenshot keeps its name and is not renumbered to 1.
    EXPECT_EQ(world.store->draft().attachments[0].name, QStringLiteral("截图-2.jpg"));
    EXPECT_FALSE(shownTexts(&view).contains(QStringLiteral("截图-1.jpg")));
    EXPECT_TRUE(world.button(QStringLiteral("添加截图"))->isEnabled());

    // A chip whose file is gone keeps its name and remove button, without the picture.
    QFile::remove(world.store->imageURL(world.store->draft().attachments[0].id).toLocalFile());
    world.store.reset();
    world.view.reset();
    // The new store finds the draft that the first one left in the same data folder, including the
    // attachment whose file has been deleted.
    FeedbackView& again = world.open();
    EXPECT_TRUE(shownTexts(&again).contains(QStringLiteral("截图-2.jpg")));
    EXPECT_NE(world.button(QStringLiteral("移除截图-2.jpg")), nullptr);
    for (const QLabel* label : again.composer()->findChildren<QLabel*>()) {
        EXPECT_TRUE(label->pixmap().isNull());
    }
}

TEST(FeedbackView, TheDiagnosticsPreviewFollowsTheToggle) {
    ViewWorld world;
    FeedbackView& view = world.open();
    QLabel* preview = view.composer()->diagnosticsPreview();
    // A new draft includes the diagnostics, so the first click turns them off and the second turns
    // them on again.
    EXPECT_TRUE(preview->isVisibleTo(&view));
    EXPECT_EQ(preview->text(), QStringLiteral("Corvelle 1.4.2 · Debian GNU/Linux 12 (bookworm) · x86_64"));
    world.click(QStringLiteral("附带基本诊断信息"));
    EXPECT_FALSE(world.store->draft().includeDiagnostics);
    EXPECT_FALSE(preview->isVisibleTo(&view));
    world.click(QStringLiteral("附带基本诊断信息"));
    EXPECT_TRUE(preview->isVisibleTo(&view));
}

TEST(FeedbackView, ASubmittedFeedbackIsSelectedInTheHistoryAndAFollowUpGoesPendingThenSettles) {
    ViewWorld world;
    FeedbackView& view = world.openAvailable();
    EXPECT_EQ(segmentTitles(view.pageSwitch()),
              (QStringList{QStringLiteral("写反馈 ✓"), QStringLiteral("我的反馈（0）")}));
    world.click(QStringLiteral("遇到问题"));
    QPlainTextEdit* body = world.editor(QStringLiteral("反馈内容"));
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral("Wheel opens on the wrong screen"));
    world.world.panel->answer(QList<QUrl>{world.picture(QStringLiteral("a.png"), Qt::red),
                                          world.picture(QStringLiteral("b.png"), Qt::blue)});
    world.click(QStringLiteral("添加截图"));
    ASSERT_TRUE(
        waitUntil([&] { return world.store->draft().attachments.size() == 2 && !world.store->busy(); }));

    world.click(QStringLiteral("提交反馈"));
    // Checked straight after the click, while the submission cannot have finished yet.
    EXPECT_FALSE(view.composer()->isEnabled()) << "inert while the submission runs";
    // The change of page marks the accepted submission, so the record and its id can be read after
    // it.
    ASSERT_TRUE(waitUntil([&] { return view.tab() == FeedbackView::history; }));
    ASSERT_EQ(world.store->records().size(), 1u);
    const QString id = world.store->records()[0].ticket.id;
    EXPECT_EQ(view.selection(), id);
    EXPECT_EQ(segmentTitles(view.pageSwitch()),
              (QStringList{QStringLiteral("写反馈"), QStringLiteral("我的反馈（1） ✓")}));
    EXPECT_TRUE(view.historyPane()->isVisibleTo(&view));
    ASSERT_EQ(world.history().list()->selectedItems().size(), 1);
    EXPECT_EQ(world.history().list()->selectedItems()[0]->data(Qt::UserRole).toString(), id);
    EXPECT_TRUE(world.detail().isVisibleTo(&view));
    EXPECT_EQ(world.bannerTexts(), QStringList{submittedText});
    // The service files the ticket under the same id that the store's record carries, which ties
    // the selected row to what was really sent.
    ASSERT_EQ(world.service.tickets.size(), 1u);
    EXPECT_EQ(world.service.tickets.at(id).body, QStringLiteral("Wheel opens on the wrong screen"));
    EXPECT_EQ(world.service.images.size(), 2);
    EXPECT_EQ(world.detail().screenshots().size(), 2);
    EXPECT_TRUE(shownTexts(&world.detail()).contains(QStringLiteral("编号 ") + id));
    EXPECT_EQ(world.detail().syncButton()->text(), QStringLiteral("刷新"));
    EXPECT_TRUE(world.editor(QStringLiteral("反馈内容"))->toPlainText().isEmpty())
        << "the composer is empty again";

    // A follow-up from the detail: pending at once, then settled by the service's answer.
    QPlainTextEdit* followUp = world.editor(QStringLiteral("补充说明"));
    ASSERT_NE(followUp, nullptr);
    followUp->setFocus();
    // The text has a space at each end to show what is counted and what is sent. The counter takes
    // all 23 scalars, while the pending message below holds the trimmed 21.
    QTest::keyClicks(followUp, QStringLiteral(" only with two screens "));
    EXPECT_EQ(world.detail().followUpCounter()->text(), QStringLiteral("23 / 5000"));
    world.click(QStringLiteral("发送补充"));
    // Read before the event loop runs, so the service cannot have answered. While one follow-up
    // waits, the box is hidden and the button offers a retry, so a second one cannot be written.
    EXPECT_EQ(world.detail().pendingMessage()->text(),
              QStringLiteral("待发送的补充：\nonly with two screens"));
    EXPECT_TRUE(world.detail().pendingMessage()->isVisibleTo(&view));
    EXPECT_EQ(world.detail().syncButton()->text(), QStringLiteral("重试发送"));
    EXPECT_FALSE(world.detail().followUp()->isVisibleTo(&view));

    ASSERT_TRUE(waitUntil([&] { return !world.store->busy(); }));
    EXPECT_FALSE(world.detail().pendingMessage()->isVisibleTo(&view));
    ASSERT_EQ(world.detail().cards().size(), 1);
    EXPECT_EQ(shownTexts(world.detail().cards()[0]).first(), QStringLiteral("我的补充"));
    EXPECT_TRUE(shownTexts(world.detail().cards()[0]).contains(QStringLiteral("only with two screens")));
    EXPECT_TRUE(world.detail().followUp()->isVisibleTo(&view));
    // The pointer was taken before sending, so this also relies on the detail keeping the same
    // editor while the follow-up is pending and after it has settled.
    EXPECT_TRUE(followUp->toPlainText().isEmpty());
    EXPECT_EQ(world.detail().syncButton()->text(), QStringLiteral("刷新"));
    // The new notice has taken the place of the one from the submission and does not stand beside
    // it.
    EXPECT_EQ(world.bannerTexts(), QStringList{updatedText});
    EXPECT_EQ(world.service.tickets.at(id).messages.size(), 1u);
}

TEST(FeedbackView, ARejectedSubmissionLeavesTheViewAndARemovedSelectionShowsTheEmptyPane) {
    ViewWorld world;
    FeedbackView& view = world.openAvailable();
    // Only the request that creates a ticket is turned down, with status 409 and the code for
    // duplicate content.
    world.service.intercept = [](const LoggedRequest& request) {
        return request.method == "POST" && request.path == "/v1/feedback"
                   ? std::optional(LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})"))
                   : std::nullopt;
    };
    world.editor(QStringLiteral("反馈内容"))->setPlainText(QStringLiteral("同一条反馈"));
    world.click(QStringLiteral("提交反馈"));
    ASSERT_TRUE(waitUntil([&] { return !world.store->busy(); }));
    EXPECT_EQ(view.tab(), FeedbackView::compose);
    // The refused ticket is not kept as a record to select, and its text returns to the draft so
    // that nothing written is lost.
    EXPECT_EQ(view.selection(), std::nullopt);
    EXPECT_EQ(world.editor(QStringLiteral("反馈内容"))->toPlainText(), QStringLiteral("同一条反馈"))
        << "the draft is back in the composer";

    // A pending ticket, selected, that the service turns down as a duplicate leaves the store.
    world.service.intercept = nullptr;
    FeedbackRecord pending = confirmedRecord(firstId, QStringLiteral("早先的反馈"));
    pending.pendingSubmission = true;
    // Both are gone before the archive is written, so no live store can write over the file or
    // miss its new content.
    world.view.reset();
    world.store.reset();
    world.writeArchive({.draft = {}, .records = {pending}, .activatedEndpoint = world.service.endpoint()});
    world.open();
    // The service answers this check, so the later retry really reaches it and meets the 409, not
    // a failed connection.
    test::awaitTask(world.store->checkAvailability());
    world.click(QStringLiteral("我的反馈（1）"));
    world.chooseRow(firstId);
    world.service.intercept = [](const LoggedRequest& request) {
        return request.method == "POST"
                   ? std::optional(LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})"))
                   : std::nullopt;
    };
    world.click(QStringLiteral("重试发送"));
    ASSERT_TRUE(waitUntil([&] { return !world.store->busy(); }));
    EXPECT_TRUE(world.store->records().empty());
    EXPECT_EQ(world.view->selection(), firstId) << "the view keeps its selection";
    // The selection now names a record that no longer exists, and the pane has to cope with that.
    // As no record is left at all, the text says that there is no feedback yet and does not ask to
    // choose one.
    EXPECT_TRUE(world.history().emptyState()->isVisibleTo(world.view.get()));
    EXPECT_EQ(world.history().emptyText()->text(), QStringLiteral("还没有反馈"));
}

TEST(FeedbackView, TheDetailsButtonAndFollowUpBoxFollowTheRecordsState) {
    struct Case {
        const char* name;
        std::function<void(FeedbackRecord&)> make;
        QString row;
        QString status;
        QString button;
        // No value means that the pending line is hidden.
        std::optional<QString> pending;
        bool followUp;
    };
    const QString reviewing = QStringLiteral("查看中");
    // Gives each message its own index, so that even a hundred of them have different ids.
    const auto messages = [](int count) {
        std::vector<FeedbackMessage> list;
        for (int index = 0; index < count; ++index) {
            list.push_back(message(QStringLiteral("user"), QStringLiteral("第 %1 条").arg(index), index));
        }
        return list;
    };
    // The row and the detail differ only for a ticket awaiting confirmation, where the detail has
    // a full sentence and the row a short label. The last two cases sit on either side of the
    // limit: with 99 messages one more can be written, with 100 the box is gone.
    const Case cases[] = {
        {"awaiting confirmation", [](FeedbackRecord& r) { r.pendingSubmission = true; },
         QStringLiteral("待发送 / 待确认"), pendingStatusText, QStringLiteral("重试发送"), std::nullopt,
         false},
        {"confirmed and open", [](FeedbackRecord&) {}, reviewing, reviewing, QStringLiteral("刷新"),
         std::nullopt, true},
        {"pending follow-up",
         [](FeedbackRecord& r) {
             r.pendingMessage = message(QStringLiteral("user"), QStringLiteral("还有一点"), 7);
         },
         reviewing, reviewing, QStringLiteral("重试发送"), QStringLiteral("待发送的补充：\n还有一点"), false},
        {"99 messages", [&](FeedbackRecord& r) { r.ticket.messages = messages(99); }, reviewing, reviewing,
         QStringLiteral("刷新"), std::nullopt, true},
        {"100 messages", [&](FeedbackRecord& r) { r.ticket.messages = messages(100); }, reviewing, reviewing,
         QStringLiteral("刷新"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        ViewWorld world;
        FeedbackRecord record = confirmedRecord(firstId, QStringLiteral("轮盘偏移"));
        c.make(record);
        // No check is run in this test, so what the detail shows comes from the archived record
        // alone.
        world.writeArchive({.draft = {}, .records = {record}, .activatedEndpoint = std::nullopt});
        FeedbackView& view = world.open();
        world.click(QStringLiteral("我的反馈（1）"));
        // With a record present but none chosen, the pane asks for a choice and offers no button
        // to write the first feedback.
        EXPECT_EQ(world.history().emptyText()->text(), QStringLiteral("选择一条反馈，查看进展和回复"))
            << c.name;
        EXPECT_EQ(world.history().composeButton()->isVisibleTo(&view), false) << c.name;
        QListWidget* list = world.history().list();
        ASSERT_EQ(list->count(), 1) << c.name;
        EXPECT_TRUE(shownTexts(list->itemWidget(list->item(0))).contains(c.row)) << c.name;
        world.chooseRow(firstId);
        ASSERT_TRUE(world.detail().isVisibleTo(&view)) << c.name;

        EXPECT_EQ(world.detail().syncButton()->text(), c.button) << c.name;
        EXPECT_EQ(world.detail().statusLine()->text(), c.status) << c.name;
        EXPECT_EQ(world.detail().pendingMessage()->isVisibleTo(&view), c.pending.has_value()) << c.name;
        if (c.pending) {
            EXPECT_EQ(world.detail().pendingMessage()->text(), *c.pending) << c.name;
        }
        EXPECT_EQ(world.detail().followUp()->isVisibleTo(&view), c.followUp) << c.name;
        // A pending follow-up has no card until it is confirmed: that case has no messages, so it
        // expects no cards.
        EXPECT_EQ(world.detail().cards().size(), record.ticket.messages.size()) << c.name;
    }
}

// A differing capital or a trailing space is enough to make a message count as the user's own, so
// no author that merely looks like admin appears as an official reply.
TEST(FeedbackView, OnlyTheExactAuthorAdminIsTheMakersReply) {
    ViewWorld world;
    world.writeArchive(
        {.draft = {},
         .records = {confirmedRecord(firstId, QStringLiteral("轮盘偏移"),
                                     {message(QStringLiteral("admin"), QStringLiteral("a"), 1),
                                      message(QStringLiteral("Admin"), QStringLiteral("b"), 2),
                                      message(QStringLiteral("admin "), QStringLiteral("c"), 3),
                                      message(QStringLiteral("user"), QStringLiteral("d"), 4)})},
         .activatedEndpoint = std::nullopt});
    world.open();
    world.click(QStringLiteral("我的反馈（1）"));
    world.chooseRow(firstId);
    QStringList authors;
    for (const QWidget* card : world.detail().cards()) {
        // The author's line is the first text shown on a card.
        authors.append(shownTexts(card).first());
    }
    const QString reply = QStringLiteral("Corvelle 回复");
    const QString mine = QStringLiteral("我的补充");
    EXPECT_EQ(authors, (QStringList{reply, mine, mine, mine}));
}

TEST(FeedbackView, TheFollowUpIsSentOnlyWithTextOfAtMost5000Scalars) {
    struct Case {
        const char* name;
        QString text;
        QString counter;
        bool enabled;
    };
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("0 / 5000"), false},
        {"spaces and line breaks", QStringLiteral("  \n "), QStringLiteral("4 / 5000"), false},
        {"5000 scalars", QString(5000, QChar('x')), QStringLiteral("5000 / 5000"), true},
        {"5001 scalars", QString(5001, QChar('x')), QStringLiteral("5001 / 5000"), false},
    };
    ViewWorld world;
    world.writeArchive({.draft = {},
                        .records = {confirmedRecord(firstId, QStringLiteral("轮盘偏移"))},
                        .activatedEndpoint = std::nullopt});
    world.open();
    world.click(QStringLiteral("我的反馈（1）"));
    world.chooseRow(firstId);
    const UiColors colors = UiColors::forScheme(ColorScheme::light);
    for (const Case& c : cases) {
        world.editor(QStringLiteral("补充说明"))->setPlainText(c.text);
        // Each edit reaches the record at once, so an unfinished follow-up is kept with its
        // ticket. An empty text may be stored as no value, which value_or treats alike.
        EXPECT_EQ(world.store->record(firstId)->draftMessage.value_or(QString()), c.text) << c.name;
        EXPECT_EQ(world.detail().followUpCounter()->text(), c.counter) << c.name;
        // This counter keeps its quiet colour even at 5001, unlike the composer's; only the button
        // shows that the text is too long.
        EXPECT_EQ(textColor(world.detail().followUpCounter()), colors.secondaryText) << c.name;
        EXPECT_EQ(world.detail().sendButton()->isEnabled(), c.enabled) << c.name;
    }
}

TEST(FeedbackView, ATicketsScreenshotsOpenInTheDesktopsApplicationAndMissingOnesAreLeftOut) {
    ViewWorld world;
    FeedbackView& view = world.openAvailable();
    world.world.panel->answer(QList<QUrl>{world.picture(QStringLiteral("a.png"), Qt::red),
                                          world.picture(QStringLiteral("b.png"), Qt::blue)});
    world.click(QStringLiteral("添加截图"));
    ASSERT_TRUE(
        waitUntil([&] { return world.store->draft().attachments.size() == 2 && !world.store->busy(); }));
    // Copied now, because a successful submission empties the draft, and the ids are needed later
    // to find the image files.
    const std::vector<FeedbackAttachment> attachments = world.store->draft().attachments;
    world.editor(QStringLiteral("反馈内容"))->setPlainText(QStringLiteral("两张截图"));
    world.click(QStringLiteral("提交反馈"));
    ASSERT_TRUE(waitUntil([&] { return view.tab() == FeedbackView::history && !world.store->busy(); }));

    ASSERT_EQ(world.detail().screenshots().size(), 2);
    EXPECT_EQ(world.detail().screenshots()[0]->accessibleName(), QStringLiteral("查看截图-1.jpg"));
    // Clicks the second picture, so that opening always the first one, or all of them, would not
    // match the single event expected.
    QTest::mouseClick(world.detail().screenshots()[1], Qt::LeftButton);
    const QUrl second = world.store->imageURL(attachments[1].id);
    EXPECT_EQ(world.workspace.events(),
              (QList<SimulatedWorkspace::Event>{{QStringLiteral("open"), second.toString()}}));

    // Deletes the first picture's file but leaves the ticket's record of it. After reopening, the
    // second one must be shown alone and under its old name.
    QFile::remove(world.store->imageURL(attachments[0].id).toLocalFile());
    // Taken as a copy, since the view that holds the selection is about to be destroyed.
    const QString id = *view.selection();
    world.view.reset();
    world.store.reset();
    world.open();
    world.click(QStringLiteral("我的反馈（1）"));
    world.chooseRow(id);
    ASSERT_EQ(world.detail().screenshots().size(), 1);
    EXPECT_EQ(world.detail().screenshots()[0]->accessibleName(), QStringLiteral("查看截图-2.jpg"));
}

TEST(FeedbackView, AnUnwritableArchiveDisablesTheComposerAndTheDetailsButtonsNotThePages) {
    ViewWorld world;
    QDir().mkpath(world.world.directory());
    // The file exists but cannot be parsed. The store then refuses to write, and the composer is
    // disabled because nothing typed there could be kept.
    test::writeFile(world.world.archivePath(), "not json");
    FeedbackView& view = world.open();
    ASSERT_FALSE(world.store->writable());
    EXPECT_EQ(world.bannerTexts(), QStringList{*world.store->persistenceError()});
    EXPECT_FALSE(view.composer()->isEnabled());
    EXPECT_TRUE(view.pageSwitch()->isEnabled());
    world.click(QStringLiteral("我的反馈（0）"));
    EXPECT_EQ(view.tab(), FeedbackView::history);
    // The empty history's own button still leads to the composer page, although the composer on it
    // is disabled.
    world.click(QStringLiteral("写下第一条反馈"));
    EXPECT_EQ(view.tab(), FeedbackView::compose);
}

TEST(FeedbackView, ThePageAndSelectionOutlastClosingTheWindow) {
    ViewWorld world;
    world.writeArchive({.draft = {},
                        .records = {confirmedRecord(firstId, QStringLiteral("一")),
                                    confirmedRecord(secondId, QStringLiteral("二"))},
                        .activatedEndpoint = std::nullopt});
    FeedbackView& view = world.open();
    world.click(QStringLiteral("我的反馈（2）"));
    world.chooseRow(secondId);
    // Removes the file the store was opened from, so that finding it again after hide() can only
    // mean a new save.
    ASSERT_TRUE(QFile::remove(world.world.archivePath()));
    view.hide();
    EXPECT_TRUE(QFile::exists(world.world.archivePath())) << "leaving the screen saves the archive";
    // The same view is shown again, not a new one: the page and the selection are kept in the
    // object, and this says nothing about a restart.
    ASSERT_TRUE(test::showActive(view));
    EXPECT_EQ(view.tab(), FeedbackView::history);
    EXPECT_EQ(view.selection(), secondId);
    EXPECT_TRUE(shownTexts(&world.detail()).contains(QStringLiteral("二")));
}

TEST(FeedbackView, RendersOfTheComposerTheHistoryAndAnEmptyHistory) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string suffix = scheme == ColorScheme::dark ? "-dark" : "-light";
        {
            // Each picture has a block of its own, so that one world has restored the palette and
            // environment before the next sets them.
            ViewWorld world(scheme);
            world.writeArchive({.draft = {.category = FeedbackCategory::problem,
                                          .body = QStringLiteral("副屏上轮盘的位置偏了一点。"),
                                          .includeDiagnostics = true,
                                          .attachments = {}},
                                .records = {},
                                .activatedEndpoint = std::nullopt});
            FeedbackView& view = world.openAvailable();
            // Goes straight to the store, without the panel, because only the resulting chip
            // matters for the picture.
            world.store->importScreenshots({world.picture(QStringLiteral("a.png"), QColor(40, 120, 200))});
            ASSERT_TRUE(waitUntil([&] { return world.store->draft().attachments.size() == 1; }));
            ASSERT_TRUE(waitUntil([&] { return !world.store->busy(); }));
            // The sentence has twelve characters and a full stop, and each is one scalar.
            EXPECT_EQ(view.composer()->counter()->text(), QStringLiteral("13 / 5000"));
            EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("截图-1.jpg")));
            test::saveRender(view.grab().toImage(), QStringLiteral("feedback-composer") + suffix.c_str());
        }
        {
            ViewWorld world(scheme);
            // A second ticket with a different category and state gives the list two unlike rows
            // in the picture.
            FeedbackRecord pending = confirmedRecord(secondId, QStringLiteral("希望能把轮盘换成六格。"));
            pending.pendingSubmission = true;
            pending.ticket.category = FeedbackCategory::suggestion;
            pending.ticket.status = QStringLiteral("new");
            world.writeArchive(
                {.draft = {},
                 .records = {pending,
                             confirmedRecord(
                                 firstId, QStringLiteral("轮盘在副屏上偏移，换到主屏就正常。"),
                                 {message(QStringLiteral("admin"), QStringLiteral("谢谢，已经复现。"), 1),
                                  message(QStringLiteral("user"), QStringLiteral("两块屏幕缩放不同。"), 2)})},
                 .activatedEndpoint = std::nullopt});
            // Without an endpoint the banner has its final text at once, so the picture does not
            // depend on the timing of a check.
            FeedbackView& view = world.open(std::nullopt);
            world.click(QStringLiteral("我的反馈（2）"));
            world.chooseRow(firstId);
            ASSERT_EQ(view.selection(), firstId);
            EXPECT_TRUE(shownTexts(&view).contains(soonText));
            test::saveRender(view.grab().toImage(), QStringLiteral("feedback-history") + suffix.c_str());
        }
        {
            // No archive is written, so the store starts with no records and the history shows its
            // empty state.
            ViewWorld world(scheme);
            FeedbackView& view = world.open(std::nullopt);
            world.click(QStringLiteral("我的反馈（0）"));
            EXPECT_TRUE(shownTexts(&view).contains(QStringLiteral("还没有反馈")));
            EXPECT_TRUE(shownTexts(&view).contains(soonText));
            test::saveRender(view.grab().toImage(),
                             QStringLiteral("feedback-history-empty") + suffix.c_str());
        }
    }
}

} // namespace
} // namespace corvelle
