/*
 * Drives the real settings view with mouse and key events and checks what it puts on screen. The
 * usual path is that a click or a store flag changes the model, the view opens the matching sheet,
 * `presents` waits until it is visible, and closing it must bring the model or store back to rest.
 * The rendering tests grab images in the light and dark schemes and probe pixels against the
 * theme's colours. Other tests cover sheets that refuse to close and windows that may open only
 * after a sheet has gone.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutsView.h"
#include "applications/LaunchItemPickerView.h"
#include "applications/SlotEditorView.h"
#include "guides/FirstRunSetupView.h"
#include "guides/SetupButton.h"
#include "guides/SuperKeyOnboardingView.h"
#include "guides/UsageHelpView.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/FittedText.h"
#include "kit/KitTestSupport.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsSectionPicker.h"
#include "mainwindow/HelpPopover.h"
#include "mainwindow/MainWindowWorld.h"
#include "mainwindow/RunPauseControl.h"
#include "mainwindow/SettingsFooter.h"
#include "mainwindow/SettingsToolbar.h"
#include "mainwindow/SettingsView.h"
#include "preferences/ControlSettingsPage.h"
#include "preferences/OrdinaryShortcutSettings.h"
#include "preferences/PreferencesSidebar.h"
#include "preferences/PreferencesView.h"
#include "support/SupportReminderView.h"
#include "wheel/WheelDiagram.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::processPendingEvents;
using test::waitUntil;
using P = MainWindowPresentation;
using ViewWorld = test::MainWindowViewWorld;

// Whether any pixel of the area differs from `background` by more than the tolerance: something is drawn.
bool hasInk(const QImage& image, const QRect& area, const QColor& background) {
    // The bounds are inclusive, because QRect's `bottom()` and `right()` are the last row and
    // column inside the rectangle. An empty area is not entered at all and gives false. The
    // tolerance of 24 keeps slight shading from counting as ink.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!test::near(image.pixelColor(x, y), background, 24)) {
                return true;
            }
        }
    }
    return false;
}

// One matching pixel is enough, so this proves that the colour occurs, not that it fills the area.
// A looser tolerance would make a false match easier here, whereas in `hasInk` it makes one
// harder.
bool hasColor(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test::near(image.pixelColor(x, y), color, 12)) {
                return true;
            }
        }
    }
    return false;
}

// Maps the widget's origin into the ancestor's coordinates, which are also those of an image
// grabbed from that ancestor at a device pixel ratio of 1. `mapTo` requires `ancestor` to be a
// parent somewhere up the widget's chain.
QRect areaIn(const QWidget& widget, const QWidget& ancestor) {
    return QRect(widget.mapTo(&ancestor, QPoint(0, 0)), widget.size());
}

// The surface under the view's sheen, which fades from the top.
QColor surfaceAt(int y, int height, ColorScheme scheme) {
    const qreal top = scheme == ColorScheme::dark ? 0.015 : 0.28;
    // White is laid over the background with full strength `top` at row 0, fading to nothing at
    // `height`. For row 255 of a 510-pixel image the light scheme gives 0.28 * 0.5 = 0.14 and the
    // dark one 0.0075. Without the cast the division would be integral and give 0 for the rows
    // inside the image, so there would be no fade.
    const qreal alpha = top * (1.0 - static_cast<qreal>(y) / height);
    return test::composited(UiColors::forScheme(scheme).windowBackground, QColor::fromRgbF(1, 1, 1, alpha));
}

const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

TEST(SettingsView, TheWheelPageAndTheShortcutsPageRenderInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewWorld world(scheme);
        ASSERT_TRUE(world.show());
        const std::string label = schemeName(scheme);

        EXPECT_TRUE(world.toolbar().sectionPicker()->isVisible()) << label;
        EXPECT_TRUE(world.view.diagram()->isVisible()) << label;
        EXPECT_EQ(world.statusLine().text(), QStringLiteral("按住 Ctrl Alt Super Space · 选择后松开"))
            << label;
        EXPECT_EQ(world.view.slotEditor()->title().text(), QStringLiteral("文本编辑器")) << label;
        EXPECT_FALSE(world.view.storageWarning()->isVisible()) << label;

        const QImage wheel = world.view.grab().toImage();
        test::saveRender(wheel, QStringLiteral("main-window-wheel-") + schemeName(scheme));
        // The point close to the left edge shows bare surface, so the expected colour is the blend
        // computed for the same row; the tolerance of 2 leaves room for rounding.
        EXPECT_TRUE(test::near(wheel.pixelColor(4, 255), surfaceAt(255, wheel.height(), scheme), 2)) << label;
        // One reference row serves for the whole label: the sheen changes slowly enough from row
        // to row to stay within the tolerance of `hasInk`.
        EXPECT_TRUE(
            hasInk(wheel, areaIn(world.statusLine(), world.view), surfaceAt(480, wheel.height(), scheme)))
            << label << ": the status line is drawn";
        // The stack's current page is the one on screen. The colour 220, 40, 40 is the one that
        // the world gave the icon file of the desktop entry, so finding it shows that the icon was
        // resolved through the entry.
        const QWidget* icon = world.view.slotEditor()->findChild<QStackedWidget*>()->currentWidget();
        EXPECT_TRUE(hasColor(wheel, areaIn(*icon, world.view), QColor(220, 40, 40)))
            << label << ": the slot editor shows the entry's own icon";
        EXPECT_TRUE(hasInk(wheel, areaIn(world.view.slotEditor()->title(), world.view),
                           surfaceAt(200, wheel.height(), scheme)))
            << label << ": and its name";

        world.view.model().setSection(SettingsSection::applications);
        processPendingEvents();
        EXPECT_TRUE(world.view.applicationShortcuts()->isVisible()) << label;
        EXPECT_FALSE(world.view.footer()->isVisible()) << label << ": the footer belongs to the wheel page";
        EXPECT_FALSE(world.toolbar().runPause()->isVisible()) << label;
        const QImage shortcuts = world.view.grab().toImage();
        test::saveRender(shortcuts, QStringLiteral("main-window-shortcuts-") + schemeName(scheme));
        EXPECT_TRUE(test::near(shortcuts.pixelColor(4, 255), surfaceAt(255, shortcuts.height(), scheme), 2))
            << label;
    }
}

TEST(SettingsView, AStorageFailureShowsAsAWarningUnderTheToolbar) {
    // The settings file cannot be parsed as JSON, so the store starts with a persistence error.
    // The view is built by hand, because `MainWindowViewWorld` takes no settings file and starts
    // from the settled settings.
    test::MainWindowWorld world(QByteArray("{ not json"));
    ASSERT_TRUE(world.store->persistenceError());
    test::EnvironmentScope environment(ColorScheme::light);
    SettingsView view(*world.store, world.updates, world.support, world.actions(), world.platform(),
                      world.alerts);
    ASSERT_TRUE(test::showActive(view));
    ASSERT_TRUE(view.storageWarning()->isVisible());
    auto* text = view.storageWarning()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), *world.store->persistenceError());
    // Plain text keeps characters that look like markup in an error message, such as angle
    // brackets, from being interpreted.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), UiColors::forScheme(ColorScheme::light).warning);
    const QRect warning = areaIn(*view.storageWarning(), view);
    // The two strict comparisons place the warning between toolbar and diagram without overlap.
    EXPECT_GT(warning.top(), areaIn(*view.toolbar(), view).bottom());
    EXPECT_LT(warning.bottom(), areaIn(*view.diagram(), view).top());
    test::saveRender(view.grab().toImage(), QStringLiteral("main-window-storage-warning"));
}

TEST(SettingsView, ShowingSwitchingPagesAndOpeningTheHelpWriteNothing) {
    test::MainWindowWorld world;
    // Taken before a view exists and compared byte for byte at the end, so a rewrite with the same
    // meaning but another layout would fail too.
    const QByteArray settings = [&] {
        QFile file(world.storeWorld.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Both spies outlive the inner block, so a change published while the view is hidden or
    // destroyed is counted as well.
    QSignalSpy published(world.store.get(), &Store::configChanged);
    QSignalSpy drafts(world.store.get(), &Store::firstRunDraftChanged);
    {
        test::EnvironmentScope environment(ColorScheme::light);
        SettingsView view(*world.store, world.updates, world.support, world.actions(), world.platform(),
                          world.alerts);
        ASSERT_TRUE(test::showActive(view));
        processPendingEvents();
        auto* applications =
            test::findByAccessibleName(view.toolbar()->sectionPicker(), QStringLiteral("应用快捷键"));
        ASSERT_NE(applications, nullptr);
        QTest::mouseClick(applications, Qt::LeftButton);
        EXPECT_EQ(view.model().section(), SettingsSection::applications);
        auto* wheel = test::findByAccessibleName(view.toolbar()->sectionPicker(), QStringLiteral("快捷轮盘"));
        QTest::mouseClick(wheel, Qt::LeftButton);
        EXPECT_EQ(view.model().section(), SettingsSection::wheel);
        QTest::mouseClick(view.toolbar()->helpButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return view.toolbar()->helpPopover()->isVisible(); }));
        view.model().closeHelp();
        EXPECT_FALSE(view.toolbar()->helpPopover()->isVisible());
        view.hide();
        processPendingEvents();
    }
    EXPECT_EQ(published.count(), 0) << "no configuration published by showing";
    EXPECT_EQ(drafts.count(), 0);
    EXPECT_FALSE(QFile::exists(world.storeWorld.draftPath()));
    QFile file(world.storeWorld.settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), settings);
}

TEST(SettingsView, TheHelpPopoverRendersUnderItsButtonAndClosesOnEsc) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewWorld world(scheme);
        ASSERT_TRUE(world.show());
        const std::string label = schemeName(scheme);
        QTest::mouseClick(world.toolbar().helpButton(), Qt::LeftButton);
        HelpPopover* popover = world.toolbar().helpPopover();
        ASSERT_TRUE(waitUntil([&] { return popover->isVisible(); })) << label;
        EXPECT_TRUE(world.view.model().showHelp());
        // Masked, because `windowFlags()` also carries hint bits beside the window type.
        EXPECT_EQ(popover->windowFlags() & Qt::WindowType_Mask, Qt::Popup);
        // Mapped to global coordinates, since the popover is a top-level window and its geometry
        // is given in screen coordinates.
        const QRect button(world.toolbar().helpButton()->mapToGlobal(QPoint(0, 0)),
                           world.toolbar().helpButton()->size());
        EXPECT_GT(popover->geometry().top(), button.bottom()) << label << ": under the button";
        auto* help = qobject_cast<UsageHelpView*>(popover->content());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->width(), UsageHelpView::panelWidth);
        EXPECT_EQ(help->content(), world.view.model().helpContent());
        ASSERT_NE(test::findByAccessibleName(help, QStringLiteral("Ctrl Alt Super Space")), nullptr)
            << label << ": the activation label as one keycap";

        const QImage image = popover->grab().toImage();
        test::saveRender(image, QStringLiteral("main-window-help-") + schemeName(scheme));
        const UiColors colors = UiColors::forScheme(scheme);
        EXPECT_TRUE(test::near(image.pixelColor(3, 3), colors.windowBackground, 2)) << label;
        EXPECT_TRUE(hasInk(image, QRect(22, 22, 120, 24), colors.windowBackground)) << label << ": the title";

        // Esc is sent to the content and has to reach both the popover and the model's `showHelp`,
        // so that the two do not disagree.
        QTest::keyClick(help, Qt::Key_Escape);
        EXPECT_FALSE(popover->isVisible()) << label;
        EXPECT_FALSE(world.view.model().showHelp()) << label;
    }
}

TEST(SettingsView, TheGuideLinkClosesThePopoverBeforeTheReviewOpens) {
    ViewWorld world;
    ASSERT_TRUE(world.show());
    QTest::mouseClick(world.toolbar().helpButton(), Qt::LeftButton);
    HelpPopover* popover = world.toolbar().helpPopover();
    ASSERT_TRUE(waitUntil([&] { return popover->isVisible(); }));
    // Set up before the click, so a review opened within the click itself would show as a count of
    // 1 instead of 0.
    QSignalSpy review(world.store.get(), &Store::showingGuideReviewChanged);
    QTest::mouseClick(test::findByAccessibleName(popover->content(), QStringLiteral("重新查看使用引导")),
                      Qt::LeftButton);
    // These four checks run before control returns to the event loop: the popover is already
    // closed while the review's flag is not yet set. `presents` then runs the loop, and the queued
    // opening takes place there.
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(world.view.model().showHelp());
    EXPECT_FALSE(world.store->showingGuideReview()) << "only on a later turn of the event loop";
    EXPECT_EQ(review.count(), 0);
    ASSERT_TRUE(world.presents(P::guideReview));
    EXPECT_TRUE(world.store->showingGuideReview());

    auto* sheet = qobject_cast<FirstRunSetupView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->model().reviewOnly());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_FALSE(world.store->showingGuideReview());

    // The support link closes the popover and opens the support window.
    QTest::mouseClick(world.toolbar().helpButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return popover->isVisible(); }));
    QTest::mouseClick(test::findByAccessibleName(popover->content(), QStringLiteral("赞助开发…")),
                      Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(world.supportWindows, 1);
}

TEST(SettingsView, TheAlertShowsTheMessageInBothSchemesAndClosingClearsIt) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewWorld world(scheme);
        ASSERT_TRUE(world.show());
        const std::string label = schemeName(scheme);
        world.store->setMessage(QStringLiteral("无法打开「文本编辑器」：找不到这个应用。"));
        ASSERT_TRUE(world.presents(P::alert)) << label;
        auto* alert = qobject_cast<NoticeSheet*>(world.view.presentedWindow());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Corvelle 提示"));
        EXPECT_EQ(alert->text(), QStringLiteral("无法打开「文本编辑器」：找不到这个应用。"));
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal) << label << ": the other windows stay usable";
        EXPECT_EQ(alert->parentWidget(), &world.view);
        ASSERT_NE(alert->button(QStringLiteral("知道了")), nullptr);

        const QImage image = alert->grab().toImage();
        test::saveRender(image, QStringLiteral("main-window-alert-") + schemeName(scheme));
        const UiColors colors = UiColors::forScheme(scheme);
        EXPECT_TRUE(test::near(image.pixelColor(4, 4), colors.windowBackground, 2)) << label;
        EXPECT_TRUE(hasInk(image, QRect(22, 22, 140, 20), colors.windowBackground)) << label << ": the title";

        // The message is checked directly after Esc, whereas the view's `presented()` is waited
        // for, as it may follow on a later turn.
        QTest::keyClick(alert, Qt::Key_Escape);
        EXPECT_EQ(world.store->message(), std::nullopt) << label << ": Esc clears the message";
        ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    }
}

TEST(SettingsView, TheSlotEditorOpensThePickerAsASheetOfTheWindow) {
    ViewWorld world;
    ASSERT_TRUE(world.show());
    QTest::mouseClick(&world.view.slotEditor()->button(), Qt::LeftButton);
    ASSERT_TRUE(world.presents(P::launchItemPicker));
    // The button edits the slot that is selected, which is north in a new model; that is also the
    // slot in which the world put the editor entry.
    EXPECT_EQ(world.view.model().editingDirection(), Direction::north);
    auto* picker = qobject_cast<LaunchItemPickerView*>(world.view.presentedWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowModality(), Qt::WindowModal) << "never application-modal";
    EXPECT_EQ(picker->parentWidget(), &world.view);
    EXPECT_EQ(picker->draft().application, world.store->config().slots[0])
        << "its draft starts from the slot";
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_EQ(world.view.model().editingDirection(), std::nullopt);
}

TEST(SettingsView, TheGearAndTheAppearanceButtonOpenThePreferencesAtTheirSections) {
    ViewWorld world;
    ASSERT_TRUE(world.show());
    QTest::mouseClick(world.toolbar().preferencesButton(), Qt::LeftButton);
    ASSERT_TRUE(world.presents(P::preferences));
    EXPECT_EQ(world.view.model().preferencesSection(), PreferencesSection::controls);
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("偏好设置"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->detailTitle()->text(), QStringLiteral("按键与操作"));
    EXPECT_TRUE(sheet->sidebar()->row(PreferencesSection::controls)->isChecked());
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_EQ(world.view.model().preferencesSection(), std::nullopt);

    // This is a second opening in the same view. The button names the section afresh, so the
    // controls section from the first opening must not remain.
    QTest::mouseClick(world.view.footer()->appearanceButton(), Qt::LeftButton);
    ASSERT_TRUE(world.presents(P::preferences));
    EXPECT_EQ(world.view.model().preferencesSection(), PreferencesSection::appearance);
    // Fetched again, because the first sheet has closed and the old pointer may no longer be
    // valid.
    sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->detailTitle()->text(), QStringLiteral("轮盘外观"));
    EXPECT_EQ(sheet->detailText()->text(), QStringLiteral("选择喜欢的样式，调整颜色与玻璃材质。"));
    EXPECT_TRUE(sheet->sidebar()->row(PreferencesSection::appearance)->isChecked());
    EXPECT_FALSE(sheet->sidebar()->row(PreferencesSection::controls)->isChecked());
    QTest::keyClick(world.view.presentedWindow(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_EQ(world.view.model().preferencesSection(), std::nullopt);

    QTest::mouseClick(world.view.footer()->feedbackButton(), Qt::LeftButton);
    QTest::mouseClick(world.view.footer()->previewButton(), Qt::LeftButton);
    EXPECT_EQ(world.feedbacks, 1);
    EXPECT_EQ(world.previews, 1);
}

TEST(SettingsView, SheetsThatMustStayOpenRefuseEscTheCloseButtonAndReject) {
    ViewWorld world;
    ASSERT_TRUE(world.show());
    // Tries Esc, closing the window and `reject` in turn, then runs the pending events so that a
    // queued close would show as well. Comparing the pointer makes sure that the same sheet is
    // still up, not a new one opened in its place.
    const auto refusesToClose = [&](const char* name) {
        QDialog* sheet = world.view.presentedWindow();
        QTest::keyClick(sheet, Qt::Key_Escape);
        sheet->close();
        sheet->reject();
        processPendingEvents();
        EXPECT_TRUE(sheet->isVisible()) << name;
        EXPECT_EQ(world.view.presentedWindow(), sheet) << name;
    };

    // Before onboarding is complete the first-run guide stays.
    Configuration incomplete = world.store->config();
    incomplete.hasCompletedOnboarding = false;
    world.store->setConfig(incomplete);
    world.store->setShowingSuperKeyGuide(true);
    ASSERT_TRUE(world.presents(P::firstRunGuide));
    refusesToClose("first-run guide");
    EXPECT_TRUE(world.store->showingSuperKeyGuide());
    // Return through its three steps finishes it with the ordinary chord.
    QDialog* guide = world.view.presentedWindow();
    // The same dialog takes all three keys: the steps change inside it, and it closes after the
    // last Return.
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(guide, Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);

    // During a reset the preferences stay.
    world.view.model().openPreferences(PreferencesSection::general);
    ASSERT_TRUE(world.presents(P::preferences));
    // The task is kept in a variable, since the reset stays suspended until `recent.deliver` below
    // and `waitFor` then needs its result. The checks in between see the state during the reset.
    QCoro::Task<bool> reset = world.store->resetConfiguration();
    ASSERT_TRUE(world.store->isResettingConfiguration());
    EXPECT_FALSE(world.view.toolbar()->isEnabled()) << "the window's own controls are inert";
    EXPECT_TRUE(world.view.presentedWindow()->isEnabled()) << "the sheets are not";
    refusesToClose("preferences during a reset");
    world.storeWorld.recent.deliver({});
    EXPECT_TRUE(QCoro::waitFor(reset));
    EXPECT_TRUE(world.view.toolbar()->isEnabled());

    // Closed before onboarding is complete (as after the reset), the preferences bring the first-run guide.
    QTest::keyClick(world.view.presentedWindow(), Qt::Key_Escape);
    ASSERT_TRUE(world.presents(P::firstRunGuide));
    EXPECT_TRUE(world.store->showingSuperKeyGuide());
}

TEST(SettingsView, ChoosingTheOrdinaryChordInTheAuthorizationGuideOpensTheKeysSettings) {
    ViewWorld world;
    ASSERT_TRUE(world.show());
    world.store->setShowingHyperKeyAuthorization(true);
    ASSERT_TRUE(world.presents(P::hyperKeyAuthorization));
    auto* guide = qobject_cast<SuperKeyOnboardingView*>(world.view.presentedWindow());
    ASSERT_NE(guide, nullptr);
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(guide, QStringLiteral("使用普通快捷键")),
                      Qt::LeftButton);
    ASSERT_TRUE(world.presents(P::preferences));
    EXPECT_FALSE(world.store->showingHyperKeyAuthorization());
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_TRUE(world.store->config().activationShortcutEnabled);
    // By the time the sheet is up, `startWithShortcutEditor` is the flag that remains set, and
    // `openShortcutEditorAfterAuthorization` is false, so the request does not carry over to a
    // later opening.
    EXPECT_TRUE(world.view.model().startWithShortcutEditor());
    EXPECT_FALSE(world.view.model().openShortcutEditorAfterAuthorization());
    EXPECT_EQ(world.view.model().preferencesSectionToOpen(), PreferencesSection::controls);
    // The sheet opens for the chord editor: the keys section with the activation row expanded.
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->detailTitle()->text(), QStringLiteral("按键与操作"));
    auto* page = qobject_cast<ControlSettingsPage*>(sheet->page());
    ASSERT_NE(page, nullptr);
    // Both are checked, as an expanded row does not by itself prove that the picker inside it is
    // visible.
    EXPECT_TRUE(page->activationRow()->isExpanded());
    EXPECT_TRUE(page->ordinaryShortcut()->picker()->isVisible());
    QTest::keyClick(world.view.presentedWindow(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_FALSE(world.view.model().startWithShortcutEditor()) << "closing the preferences resets it";
}

TEST(SettingsView, TheInvitationIsMarkedShownAndItsButtonsOpenWindowsOnlyOnceItHasClosed) {
    struct Case {
        const char* button;
        int supportWindows;
        int feedbacks;
    };
    const Case cases[] = {
        {"赞助 Corvelle", 1, 0},
        {"反馈与建议", 0, 1},
        {"关闭提醒", 0, 0},
    };
    for (const Case& c : cases) {
        // Each window action notes whether the invitation was still on screen when it ran.
        std::vector<bool> sheetStillShown;
        // Filled in once the world exists: the actions are passed to its constructor, when there
        // is no view to ask yet. The pointer must be set before an action runs, because the
        // lambdas dereference it.
        SettingsView* shownView = nullptr;
        // The returned lambda outlives this call. Its captured `counter` still refers to the
        // caller's int, since a reference captured by reference binds to the object itself.
        const auto noting = [&](int& counter) {
            return [&] {
                sheetStillShown.push_back(shownView->presentedWindow() &&
                                          shownView->presentedWindow()->isVisible());
                ++counter;
            };
        };
        // Separate counters, because passing `feedback` makes the view use these actions instead
        // of the world's counting ones. They are declared before `world` and so outlive the view
        // that holds the lambdas.
        int supportWindows = 0;
        int feedbacks = 0;
        ViewWorld world(ColorScheme::light, {.preview = [] {},
                                             .feedback = noting(feedbacks),
                                             .showSupport = noting(supportWindows),
                                             .showAbout = [] {}});
        shownView = &world.view;
        world.support.due = true;
        world.support.isReady = true;
        ASSERT_TRUE(world.show());
        world.focus().setApplicationActive(true);
        // `windowHandle()` is null until the widget has a native window, so this has to come after
        // `show`. Becoming key is what makes the model consider the invitation, with `due`,
        // `isReady` and the active application already in place.
        world.focus().setKeyWindow(world.view.windowHandle());
        ASSERT_TRUE(world.presents(P::supportReminder)) << c.button;
        EXPECT_EQ(world.support.shownMarks, 1) << c.button;
        auto* sheet = qobject_cast<SupportReminderView*>(world.view.presentedWindow());
        ASSERT_NE(sheet, nullptr);
        // The 200 days are the counting start of the scripted service measured against the world's
        // `now`.
        EXPECT_EQ(sheet->heading(), QStringLiteral("200 天了，想向你发出一次邀请"));
        auto* button = test::findByAccessibleName<QAbstractButton>(sheet, QString::fromUtf8(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); })) << c.button;
        EXPECT_EQ(supportWindows, c.supportWindows) << c.button;
        EXPECT_EQ(feedbacks, c.feedbacks) << c.button;
        // Expects one `false` for each window opened: one entry for 赞助 Corvelle (1 + 0), one for
        // 反馈与建议 (0 + 1) and none for 关闭提醒 (0 + 0). A `true` would mean that an action ran with the
        // sheet still up. The parentheses matter: braces would select the initializer-list
        // constructor, which takes the values as elements rather than as a count and a fill value.
        EXPECT_EQ(sheetStillShown, std::vector<bool>(c.supportWindows + c.feedbacks, false)) << c.button;

        // The trigger that brought the invitation must now stay without effect, since showing it
        // has set `due` to false in the scripted service.
        world.focus().setKeyWindow(world.view.windowHandle());
        processPendingEvents();
        EXPECT_EQ(world.view.presented(), std::nullopt) << c.button << ": once only";
    }
}

} // namespace
} // namespace corvelle
