/*
 * Drives the preferences sheet with synthetic clicks and keys, then checks its widgets, the
 * store's configuration and signals, and in places the rendered pixels. Tests of the sheet alone
 * use PreferencesWorld, which counts the actions the sheet triggers; those about dialogs shown
 * together with the main window use MainWindowViewWorld. Simulated services decide whether the
 * hyper key is trusted and running. Much of the presentation follows the store through the event
 * loop, so tests wait for a state before touching the window that belongs to it.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "guides/SuperKeyOnboardingView.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/ChordRecorderBlock.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/ActivityIndicator.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsFormSection.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsSlider.h"
#include "kit/SettingsToggle.h"
#include "preferences/AppearanceSettingsPage.h"
#include "preferences/ControlSettingsPage.h"
#include "preferences/GeneralSettingsPage.h"
#include "preferences/GlassOpacityPreview.h"
#include "preferences/OrdinaryShortcutSettings.h"
#include "preferences/PreferencesSidebar.h"
#include "preferences/PreferencesWorld.h"
#include "wheel/WheelCancellationSettingsView.h"
#include "wheel/WheelStyleCards.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::PreferencesWorld;
using test::processPendingEvents;
using test::waitUntil;
using P = MainWindowPresentation;

const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

// Reduces a tool tip to its words, so the checks do not depend on the markup around them.
QString plain(const QString& toolTip) {
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

// Gives the widget's rectangle in the ancestor's coordinates, which are also the pixel coordinates
// of an image grabbed from that ancestor at a device pixel ratio of 1. The ancestor must really be
// a parent at some level, as mapTo requires.
QRect areaIn(const QWidget& widget, const QWidget& ancestor) {
    return QRect(widget.mapTo(&ancestor, QPoint(0, 0)), widget.size());
}

// Succeeds at the first pixel within the tolerance. The area is clipped to the image first, so
// pixelColor is not asked for a point outside; an area that is empty or wholly outside gives
// false.
bool hasColor(const QImage& image, const QRect& area, const QColor& color, int tolerance) {
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (test::near(image.pixelColor(x, y), color, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

// Null while the view shows another page, so callers assert on the result.
ControlSettingsPage* controlsOf(PreferencesView& view) {
    return qobject_cast<ControlSettingsPage*>(view.page());
}

// The layout has to settle first, because ensureWidgetVisible works from the widget's current
// geometry. The margin keeps 40 pixels above and below the widget, and the pending events are
// handled before the caller grabs or measures.
void scrollTo(PreferencesView& view, QWidget* widget) {
    PreferencesWorld::settle();
    view.findChild<QScrollArea*>()->ensureWidgetVisible(widget, 0, 40);
    processPendingEvents();
}

// The hyper key switched on but not working for want of the permission.
void withoutPermission(PreferencesWorld& world) {
    Configuration hyper = world.store->config();
    hyper.hyperKey.enabled = true;
    world.store->setConfig(hyper);
    SimulatedAccessibilityTrust::setTrusted(world.state(), false);
    // Configured after the trust is withdrawn, so the hyper key meets the missing permission at
    // once.
    world.store->hyperKey().configure(hyper.hyperKey, true, false, false);
    // A failed assertion in a helper leaves only the helper; the calling test would go on.
    ASSERT_TRUE(world.store->hyperKey().needsPermission());
}

TEST(PreferencesView, BuildingAndShowingEachPagePublishesNothing) {
    PreferencesWorld world;
    // The raw bytes are kept, so a rewrite of the file with the same settings in another layout
    // would be noticed as well.
    const QByteArray settings = test::readAll(world.storeWorld.settingsPath());
    QSignalSpy published(world.store.get(), &Store::configChanged);
    QSignalSpy recording(world.store.get(), &Store::shortcutRecordingModeChanged);
    QSignalSpy messages(world.store.get(), &Store::messageChanged);
    for (const PreferencesSection section : PreferencesSection::allCases()) {
        // The controls page is opened with its activation row expanded, which brings the shortcut
        // recorders' part of the form into the check.
        auto view = world.showView(section, section == PreferencesSection::controls);
        // And through the sidebar, to every other page.
        for (const PreferencesSection other : PreferencesSection::allCases()) {
            // The row of the current section is clicked too, so choosing what is already chosen
            // must also publish nothing.
            QTest::mouseClick(view->sidebar()->row(other), Qt::LeftButton);
            EXPECT_EQ(view->model().section(), other);
            processPendingEvents();
        }
        view->done(QDialog::Accepted);
        processPendingEvents();
    }
    EXPECT_EQ(published.count(), 0) << "no configuration published by showing";
    // One signal for each sheet closed in the loop, three sections in all, although no recorder
    // was started. A further section would raise this number.
    EXPECT_EQ(recording.count(), 3) << "only the mode forced to none as each sheet closes";
    EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(world.storeWorld.analytics->preferences.size(), 0u);
    EXPECT_EQ(test::readAll(world.storeWorld.settingsPath()), settings);
}

TEST(PreferencesView, TheSelectedSectionIsTintedInTheSidebarAndNamedOverTheForm) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        PreferencesWorld world(scheme);
        const UiColors colors = UiColors::forScheme(scheme);
        // The expected colors are built in the order of painting: the sidebar is primary text at 2
        // % over the window background, and the selected row adds the accent at 10 % over that
        // result.
        const QColor sidebar =
            test::composited(colors.windowBackground, kit::withOpacity(colors.primaryText, 0.02));
        const QColor tint = test::composited(sidebar, kit::withOpacity(colors.accent, 0.1));
        for (const PreferencesSection section : PreferencesSection::allCases()) {
            auto view = world.showView(section);
            EXPECT_EQ(view->detailTitle()->text(), section.title());
            EXPECT_EQ(view->detailText()->text(), section.detail());
            const QImage image = PreferencesWorld::render(
                *view, QStringLiteral("preferences-") + section.rawValue() + u'-' + schemeName(scheme));
            for (const PreferencesSection row : PreferencesSection::allCases()) {
                // The row's padding above its title: its fill and nothing else.
                const QRect area = areaIn(*view->sidebar()->row(row), *view);
                const QPoint probe(area.center().x(), area.top() + 5);
                const QColor expected = row == section ? tint : sidebar;
                // The tolerance of 2 allows for rounding in the blending and is meant to stay well
                // below the difference between a tinted and a plain row.
                EXPECT_TRUE(test::near(image.pixelColor(probe), expected, 2))
                    << schemeName(scheme) << " " << section.rawValue().toStdString() << " row "
                    << row.rawValue().toStdString() << ": " << image.pixelColor(probe).name().toStdString()
                    << " instead of " << expected.name().toStdString();
                EXPECT_EQ(view->sidebar()->row(row)->isChecked(), row == section);
            }
        }
    }
}

TEST(PreferencesView, ARecordingLocksTheSidebarTheFrontmostChoiceAndTheShortcutsRow) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        PreferencesWorld world(scheme);
        auto view = world.showView(PreferencesSection::controls, true);
        ControlSettingsPage* page = controlsOf(*view);
        ASSERT_NE(page, nullptr);
        const UiColors colors = UiColors::forScheme(scheme);
        // The opaque color behind the row's symbol, needed further down to work out how the dimmed
        // symbol looks.
        const QColor row = test::composited(colors.windowBackground, colors.cardFill);
        // Worked out anew at each call, since scrolling and unfolding rows move the shortcuts row
        // within the view. Its first 24 pixels hold the symbol.
        const auto symbolArea = [&] {
            QRect area = areaIn(*page->applicationShortcutsRow(), *view);
            area.setWidth(24);
            return area;
        };
        scrollTo(*view, page->applicationShortcutsRow());
        const QImage before = view->grab().toImage();
        // Finding the accent before the capture gives the later check its meaning: when the color
        // is gone then, the lock has removed it.
        EXPECT_TRUE(hasColor(before, symbolArea(), colors.accent, 24)) << schemeName(scheme) << ": full ink";

        // The recorder sits inside the cancellation row, so the row must be unfolded before the
        // recorder can be scrolled to and clicked.
        QTest::mouseClick(page->cancellationRow()->header(), Qt::LeftButton);
        ASSERT_TRUE(page->cancellationRow()->isExpanded());
        ShortcutRecorder::RecorderButton* recorder = page->cancellationSettings()->recorder();
        scrollTo(*view, recorder);
        QTest::mouseClick(recorder, Qt::LeftButton);
        ASSERT_TRUE(recorder->recording());
        EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::standard);

        for (const PreferencesSection section : PreferencesSection::allCases()) {
            EXPECT_FALSE(view->sidebar()->row(section)->isEnabled()) << section.rawValue().toStdString();
        }
        // The row is disabled by now and ignores the click, so the model keeps its section.
        QTest::mouseClick(view->sidebar()->row(PreferencesSection::general), Qt::LeftButton);
        EXPECT_EQ(view->model().section(), PreferencesSection::controls)
            << "no section change under a capture";
        EXPECT_FALSE(page->hideFrontmostControl()->isEnabled());
        EXPECT_FALSE(page->applicationShortcutsRow()->isEnabled());
        // The activation row was opened expanded and the cancellation row by a click above. Both
        // must stay as they are while canToggle() is false, since folding would hide the recorder
        // in use.
        EXPECT_FALSE(page->activationRow()->canToggle());
        page->activationRow()->header()->click();
        EXPECT_TRUE(page->activationRow()->isExpanded()) << "the rows do not fold during a capture";
        page->cancellationRow()->header()->click();
        EXPECT_TRUE(page->cancellationRow()->isExpanded());

        scrollTo(*view, page->applicationShortcutsRow());
        const QImage locked =
            PreferencesWorld::render(*view, QStringLiteral("preferences-recording-") + schemeName(scheme));
        EXPECT_FALSE(hasColor(locked, symbolArea(), colors.accent, 24))
            << schemeName(scheme) << ": the locked row is drawn dimmed";
        // Looks for the accent at 50 % over the card's color. With the check before it, this tells
        // a dimmed symbol from one that is missing altogether.
        EXPECT_TRUE(
            hasColor(locked, symbolArea(), test::composited(row, kit::withOpacity(colors.accent, 0.5)), 16))
            << schemeName(scheme) << ": at half its opacity";

        // Leaving the sheet ends the capture.
        view->done(QDialog::Accepted);
        // The mode is read after the events that closing the sheet has queued.
        processPendingEvents();
        EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    }
}

TEST(PreferencesView, TheGlassRowsShowThePercentAndGoWithTheGlass) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        PreferencesWorld world(scheme);
        Configuration odd = world.store->config();
        // 0.625 is exact in binary, so the percentage is exactly 62.5 and the label must round it
        // up to 63; cutting off the fraction would show 62.
        odd.glassOpacity = 0.625;
        world.store->setConfig(odd);
        auto view = world.showView(PreferencesSection::appearance);
        auto* page = qobject_cast<AppearanceSettingsPage*>(view->page());
        ASSERT_NE(page, nullptr);
        scrollTo(*view, page->glassPreview());
        EXPECT_TRUE(page->opacityRow()->isVisible());
        EXPECT_EQ(page->opacityValue()->text(), QStringLiteral("63%"));
        const QImage shown =
            PreferencesWorld::render(*view, QStringLiteral("preferences-glass-") + schemeName(scheme));
        const QColor ink = UiColors::forScheme(scheme).secondaryText;
        // The label's text can be right while nothing is painted, so its ink is looked for in the
        // image. The wide tolerance allows for the smoothed edges of small digits.
        EXPECT_TRUE(hasColor(shown, areaIn(*page->opacityValue(), *view), ink, 40)) << schemeName(scheme);

        // The reset stores 80 % whatever the value, and once more at 80 %.
        QSignalSpy published(world.store.get(), &Store::configChanged);
        QTest::mouseClick(page->opacityReset(), Qt::LeftButton);
        QTest::mouseClick(page->opacityReset(), Qt::LeftButton);
        // Two clicks, two signals: the second reset finds 0.8 already stored and still publishes.
        EXPECT_EQ(published.count(), 2);
        EXPECT_EQ(world.store->config().glassOpacity, 0.8);
        EXPECT_EQ(page->opacityValue()->text(), QStringLiteral("80%"));

        QTest::mouseClick(page->glassToggle(), Qt::LeftButton);
        EXPECT_FALSE(world.store->config().liquidGlassEnabled);
        EXPECT_EQ(world.store->config().glassOpacity, 0.8) << "the opacity stays stored";
        EXPECT_FALSE(page->opacityRow()->isVisible());
        EXPECT_FALSE(page->glassPreview()->isVisible());
        scrollTo(*view, page->glassToggle());
        const QImage hidden =
            PreferencesWorld::render(*view, QStringLiteral("preferences-glass-off-") + schemeName(scheme));
        // The card ends with the switch's row: nothing drawn for the hidden rows.
        QWidget* card = page->glassToggle()->parentWidget()->parentWidget();
        const QRect cardArea = areaIn(*card, *view);
        // The strip runs from 16 pixels under the switch to 2 pixels above the card's last row,
        // one pixel in from the sides. With the switch ending at 100 and the card at 120, it
        // covers 116 to 118. When the card ends 17 pixels or less below the switch, the height is
        // 0 and there is nothing to search.
        const QRect below(cardArea.left() + 1, areaIn(*page->glassToggle(), *view).bottom() + 16,
                          cardArea.width() - 2,
                          std::max(0, cardArea.bottom() - areaIn(*page->glassToggle(), *view).bottom() - 17));
        EXPECT_FALSE(hasColor(hidden, below, ink, 40)) << schemeName(scheme) << ": nothing under the switch";
        // Covers what the color search cannot: hidden rows that draw nothing but still take up
        // space would push the card's edge 24 pixels or more below the switch.
        EXPECT_LT(cardArea.bottom() - areaIn(*page->glassToggle(), *view).bottom(), 24) << schemeName(scheme);
    }
}

TEST(PreferencesView, TheAppearanceControlsWriteOneFieldEach) {
    PreferencesWorld world;
    auto view = world.showView(PreferencesSection::appearance);
    auto* page = qobject_cast<AppearanceSettingsPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->styleDescription()->text(), QStringLiteral("清晰的八向分区，默认推荐。"));
    EXPECT_EQ(page->styleCards()->card(WheelStyle::compass)->accessibleDescription(),
              QStringLiteral("已选择"));

    // The expected configuration starts as a full copy and changes in one field per step, so
    // comparing whole configurations also catches a control that writes to a neighbouring field.
    const Configuration before = world.store->config();
    QTest::mouseClick(page->styleCards()->card(WheelStyle::orbit), Qt::LeftButton);
    Configuration expected = before;
    expected.wheelStyle = WheelStyle::orbit;
    EXPECT_EQ(world.store->config(), expected);
    EXPECT_EQ(page->styleDescription()->text(), QStringLiteral("细轨连接八个悬浮入口，轻盈通透。"));
    // Counts the checked cards, which catches both an old card left checked and a click that
    // checks none.
    int selected = 0;
    for (const WheelStyle style : WheelStyle::allCases()) {
        WheelStyleCard* card = page->styleCards()->card(style);
        EXPECT_EQ(card->accessibleName(), QStringLiteral("选择轮盘样式：") + style.title());
        selected += card->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);

    scrollTo(*view, page->opacitySlider());
    // Home moves the slider to its lower end, which is 0.2 and not 0: the opacity cannot be set
    // below 20 %.
    QTest::keyClick(page->opacitySlider(), Qt::Key_Home);
    // The wheel style chosen above is still in expected, so this also shows that moving the slider
    // leaves it alone.
    expected.glassOpacity = 0.2;
    EXPECT_EQ(world.store->config(), expected);
    EXPECT_EQ(page->opacityValue()->text(), QStringLiteral("20%"));

    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTest::mouseClick(page->glassPreview()->previewButton(), Qt::LeftButton);
    EXPECT_EQ(world.previews, 2) << "both preview buttons open the same preview";
}

TEST(PreferencesView, ReduceTransparencyLocksTheOpacityButNotTheGlass) {
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("CORVELLE_COLOR_SCHEME"), QStringLiteral("light"));
    variables.insert(QStringLiteral("CORVELLE_REDUCE_TRANSPARENCY"), QStringLiteral("1"));
    PreferencesWorld world;
    UiEnvironment reduced(variables);
    // Replaced after the world is set up and before the view is built, so the page is created
    // under the reduced setting.
    UiEnvironment::setShared(&reduced);
    auto view = world.showView(PreferencesSection::appearance);
    auto* page = qobject_cast<AppearanceSettingsPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->opacitySlider()->isEnabled());
    EXPECT_FALSE(page->opacityReset()->isEnabled());
    EXPECT_TRUE(page->glassToggle()->isEnabled());
    EXPECT_EQ(page->previewNote()->text(),
              QStringLiteral("系统已开启“减少透明度”，轮盘将优先使用实色背景。"));
    // The view goes first, while the environment it was built with is still the shared one. The
    // world's own is then put back, because reduced is destroyed before the world and the shared
    // pointer would dangle.
    view = nullptr;
    UiEnvironment::setShared(&world.environment.environment());
}

TEST(PreferencesView, TheFooterSaysWhetherChangesAreSaved) {
    // Settings that cannot be parsed give the store a persistence error from the start, without
    // any failing write.
    PreferencesWorld world(ColorScheme::light, QByteArray("{ not json"));
    const std::optional<QString> error = world.store->persistenceError();
    ASSERT_TRUE(error);
    auto view = world.showView();
    EXPECT_EQ(view->autosaveStatus()->text(), QStringLiteral("更改暂未保存"));
    EXPECT_EQ(plain(view->autosaveStatus()->toolTip()), *error);
    EXPECT_EQ(view->autosaveStatus()->palette().color(QPalette::WindowText),
              UiColors::forScheme(ColorScheme::light).warning);

    // The next successful save clears it.
    world.store->save();
    // The same open sheet shows the new text, tool tip and color, so the footer follows the store
    // and is not fixed when built.
    EXPECT_EQ(view->autosaveStatus()->text(), QStringLiteral("更改会自动保存"));
    EXPECT_EQ(plain(view->autosaveStatus()->toolTip()), QStringLiteral("设置修改后自动保存。"));
    EXPECT_EQ(view->autosaveStatus()->palette().color(QPalette::WindowText),
              UiColors::forScheme(ColorScheme::light).secondaryText);

    QTest::mouseClick(view->creditButton(), Qt::LeftButton);
    QTest::mouseClick(view->sponsorButton(), Qt::LeftButton);
    EXPECT_EQ(world.abouts, 1);
    EXPECT_EQ(world.supportWindows, 1);
    EXPECT_EQ(view->creditButton()->accessibleName(), QStringLiteral("关于 Corvelle，由 Marrowfell 开发"));
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_EQ(world.dones, 1);
}

TEST(PreferencesView, TheHintsOfAHyperKeyThatDoesNotWork) {
    PreferencesWorld world;
    // Done before the view is built, so the hint is already there when the page first appears.
    withoutPermission(world);
    auto view = world.showView();
    ControlSettingsPage* page = controlsOf(*view);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->permissionHint()->isVisible());
    EXPECT_FALSE(page->statusHint()->isVisible());
    EXPECT_TRUE(page->activationFooter()->isVisible());
    EXPECT_EQ(page->activationRow()->summary(),
              QStringLiteral("Ctrl + Alt + Super + 空格 · 按住呼出，松开执行所选操作"))
        << "the hyper-key form needs a running key";

    // Expanded, the cards say it all.
    QTest::mouseClick(page->activationRow()->header(), Qt::LeftButton);
    // Unfolding the row hides the hint and the footer; the click below folds it again, since the
    // status hint checked next belongs to the folded form.
    EXPECT_FALSE(page->permissionHint()->isVisible());
    EXPECT_FALSE(page->activationFooter()->isVisible());
    QTest::mouseClick(page->activationRow()->header(), Qt::LeftButton);

    // Trusted but still not running, as when the keyboard refuses the mapping: the status with its recheck,
    // which retries at once.
    SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, true);
    SimulatedAccessibilityTrust::setTrusted(world.state(), true);
    // The simulated services only hold values; maintain() makes the hyper key look at them again,
    // and the page follows.
    world.store->hyperKey().maintain();
    // Both conditions are false here, which is the case for the status hint: no permission is
    // missing, yet the key does not run.
    ASSERT_FALSE(world.store->hyperKey().isActive());
    ASSERT_FALSE(world.store->hyperKey().needsPermission());
    EXPECT_TRUE(page->statusHint()->isVisible());
    EXPECT_FALSE(page->permissionHint()->isVisible());
    EXPECT_TRUE(page->statusText()->text().startsWith(QStringLiteral("超级键：")))
        << page->statusText()->text().toStdString();
    // Lifted before the click, so the retry that the button starts can succeed. No maintain() is
    // called here, which leaves the button as the trigger.
    SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, false);
    auto* recheck =
        test::findByAccessibleName<QAbstractButton>(page->statusHint(), QStringLiteral("重新检查"));
    ASSERT_NE(recheck, nullptr);
    QTest::mouseClick(recheck, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return world.store->hyperKey().isActive(); }));
    EXPECT_FALSE(page->statusHint()->isVisible());
    EXPECT_EQ(page->activationRow()->summary(), QStringLiteral("Caps Lock · 按住呼出，松开执行所选操作"));

    SimulatedAccessibilityTrust::setTrusted(world.state(), false);
    world.store->hyperKey().maintain();
    ASSERT_TRUE(page->permissionHint()->isVisible());

    auto* useOrdinary =
        test::findByAccessibleName<QAbstractButton>(page->permissionHint(), QStringLiteral("使用普通快捷键"));
    ASSERT_NE(useOrdinary, nullptr);
    QTest::mouseClick(useOrdinary, Qt::LeftButton);
    // One click does three things: the hyper key goes off, the ordinary shortcut goes on and the
    // activation row opens to show it. The guide is not raised on the way.
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_TRUE(world.store->config().activationShortcutEnabled);
    EXPECT_FALSE(world.store->showingHyperKeyAuthorization());
    EXPECT_TRUE(page->activationRow()->isExpanded());
}

TEST(PreferencesView, AuthorizingWithoutTrustShowsTheGuideOverThePreferences) {
    // A main window is needed because the guide hangs on a flag in the store that the main window
    // and the sheet both follow; the test settles which of them shows it.
    test::MainWindowViewWorld world;
    ASSERT_TRUE(world.show());
    Configuration hyper = world.store->config();
    hyper.hyperKey.enabled = true;
    world.store->setConfig(hyper);
    SimulatedAccessibilityTrust::setTrusted(world.storeWorld.hyper.state(), false);
    world.store->hyperKey().configure(hyper.hyperKey, true, false, false);
    QTest::mouseClick(world.toolbar().preferencesButton(), Qt::LeftButton);
    ASSERT_TRUE(world.presents(P::preferences));
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    ControlSettingsPage* page = controlsOf(*sheet);
    auto* authorize =
        test::findByAccessibleName<QAbstractButton>(page->permissionHint(), QStringLiteral("授权超级键…"));
    ASSERT_NE(authorize, nullptr);
    QTest::mouseClick(authorize, Qt::LeftButton);
    // Without trust the stored hyper key is switched off again while the flag goes up, so the
    // configuration does not claim a key that cannot run.
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_TRUE(world.store->showingHyperKeyAuthorization());
    // What is to be presented can be known before its window exists or is on screen, so the
    // pointer is tested before isVisible() is called on it.
    ASSERT_TRUE(waitUntil([&] {
        return sheet->presented() == PreferencesPresentation::hyperKeyGuide && sheet->presentedWindow() &&
               sheet->presentedWindow()->isVisible();
    }));
    auto* guide = qobject_cast<SuperKeyOnboardingView*>(sheet->presentedWindow());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->parentWidget(), sheet) << "over the preferences";
    EXPECT_EQ(world.view.presented(), P::preferences) << "the main window keeps its own guide back";

    // Asking for the permission while still untrusted keeps the guide; choosing the ordinary chord closes it
    // and opens the row.
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(guide, QStringLiteral("打开系统设置")),
                      Qt::LeftButton);
    processPendingEvents();
    EXPECT_TRUE(world.store->showingHyperKeyAuthorization());
    // The same pointer as before: the guide has stayed open and was not closed and built again.
    EXPECT_EQ(sheet->presentedWindow(), guide);
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(guide, QStringLiteral("使用普通快捷键")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); }));
    EXPECT_FALSE(world.store->showingHyperKeyAuthorization());
    EXPECT_TRUE(world.store->config().activationShortcutEnabled);
    EXPECT_TRUE(page->activationRow()->isExpanded());

    // Cancelled by Esc, the flag goes too.
    world.store->setShowingHyperKeyAuthorization(true);
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::hyperKeyGuide; }));
    QTest::keyClick(sheet->presentedWindow(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); }));
    EXPECT_FALSE(world.store->showingHyperKeyAuthorization());
}

TEST(PreferencesView, AMessageIsShownOverTheSheetOnce) {
    test::MainWindowViewWorld world;
    ASSERT_TRUE(world.show());
    // Opened through the model, so the sheet is presented by the main window, which could also
    // show the store's message.
    world.view.model().openPreferences(PreferencesSection::general);
    ASSERT_TRUE(world.presents(P::preferences));
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    world.store->setMessage(QStringLiteral("出了点问题"));
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::alert; }));
    NoticeSheet* alert = world.alerts.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), sheet);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Corvelle 提示"));
    EXPECT_EQ(alert->text(), QStringLiteral("出了点问题"));
    QTest::mouseClick(alert->button(QStringLiteral("知道了")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); }));
    // Dismissing the alert clears the message in the store. A message left there would still be
    // waiting to be shown.
    EXPECT_EQ(world.store->message(), std::nullopt);
    // Gives the main window and the sheet a chance to react to the closed alert before the absence
    // of a second one is checked.
    processPendingEvents();
    EXPECT_EQ(world.alerts.alert(), nullptr) << "no second alert";
    EXPECT_EQ(world.view.presented(), P::preferences);
}

TEST(PreferencesView, AResetFreezesTheSheetThenClosesItAndTheFirstRunGuideFollows) {
    test::MainWindowViewWorld world;
    ASSERT_TRUE(world.show());
    world.view.model().openPreferences(PreferencesSection::general);
    ASSERT_TRUE(world.presents(P::preferences));
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    sheet->model().setShortcutChoice(QStringLiteral("custom"));
    ASSERT_TRUE(sheet->model().customizeShortcut());
    auto* page = qobject_cast<GeneralSettingsPage*>(sheet->page());
    ASSERT_NE(page, nullptr);

    // "取消" changes nothing.
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::resetConfirmation; }));
    auto* confirmation = qobject_cast<NoticeSheet*>(sheet->presentedWindow());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->windowTitle(), QStringLiteral("重置 Corvelle 的所有设置？"));
    // The fragment spans the end of one paragraph and the start of the next, so it pins the blank
    // line between them as well as the words.
    EXPECT_TRUE(confirmation->text().contains(QStringLiteral("。此操作无法撤销。\n\n系统授权")));
    QTest::mouseClick(confirmation->button(QStringLiteral("取消")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); }));
    EXPECT_FALSE(sheet->model().confirmingReset());
    EXPECT_FALSE(world.store->isResettingConfiguration());

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::resetConfirmation; }));
    confirmation = qobject_cast<NoticeSheet*>(sheet->presentedWindow());
    QTest::mouseClick(confirmation->button(QStringLiteral("重置设置")), Qt::LeftButton);
    // The store stays in the middle of the reset until the recent items are delivered further
    // down. The frozen sheet can be examined in between without a race.
    ASSERT_TRUE(world.store->isResettingConfiguration());
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); })) << "the dialog closes at once";
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    EXPECT_FALSE(sheet->sidebar()->isEnabled());
    EXPECT_FALSE(sheet->page()->isEnabled());
    EXPECT_FALSE(sheet->footer()->isEnabled());
    EXPECT_TRUE(page->resetProgress()->isVisible());
    EXPECT_FALSE(page->resetButton()->isVisible());
    // Esc closes a QDialog by default, so the sheet has to hold it back while the reset is
    // running.
    QTest::keyClick(sheet, Qt::Key_Escape);
    processPendingEvents();
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays during the reset";

    // Closing may delete the sheet. The QPointer turns null in that case, where the plain pointer
    // would dangle.
    const QPointer<PreferencesView> watched(sheet);
    // Delivering an empty result lets the reset finish. Nothing may be read through sheet or page
    // after this line.
    world.storeWorld.recent.deliver({});
    ASSERT_TRUE(world.presents(P::firstRunGuide));
    // Accepts both a deleted sheet and one that is merely hidden.
    EXPECT_TRUE(!watched || !watched->isVisible());
    EXPECT_TRUE(world.store->showingSuperKeyGuide());
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding);
    // With the section cleared the main window no longer asks for the preferences, which leaves
    // room for the first-run guide.
    EXPECT_EQ(world.view.model().preferencesSection(), std::nullopt);
}

TEST(PreferencesView, ARefusedResetKeepsTheSheetAndShowsTheReasonOnce) {
    test::MainWindowViewWorld world;
    ASSERT_TRUE(world.show());
    // Makes the clearing of the analytics report failure, which is what refuses the reset. The
    // store learns of it only once the reset is under way.
    world.storeWorld.analytics->clearResult = false;
    world.view.model().openPreferences(PreferencesSection::general);
    ASSERT_TRUE(world.presents(P::preferences));
    auto* sheet = qobject_cast<PreferencesView*>(world.view.presentedWindow());
    ASSERT_NE(sheet, nullptr);
    sheet->model().setShortcutChoice(QStringLiteral("custom"));
    // Taken after the custom choice and before the reset, so the comparison below shows that a
    // refused reset leaves the configuration as it was.
    const Configuration before = world.store->config();
    auto* page = qobject_cast<GeneralSettingsPage*>(sheet->page());
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::resetConfirmation; }));
    QTest::mouseClick(
        qobject_cast<NoticeSheet*>(sheet->presentedWindow())->button(QStringLiteral("重置设置")),
        Qt::LeftButton);
    // The reset ends here with the refusal, and the sheet is released again instead of being
    // closed.
    world.storeWorld.recent.deliver({});
    ASSERT_TRUE(waitUntil([&] { return sheet->presented() == PreferencesPresentation::alert; }));
    EXPECT_EQ(
        world.alerts.alert()->text(),
        QStringLiteral(
            "未能重置设置，原配置已保留：统计分享已停止，但本机状态无法保存。请检查文件夹权限后重试。"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->doneButton()->isEnabled());
    EXPECT_TRUE(sheet->page()->isEnabled());
    // The choice is dropped only by a reset that succeeds, as the next test shows.
    EXPECT_TRUE(sheet->model().customizeShortcut()) << "kept after a failed reset";
    EXPECT_EQ(world.store->config(), before);
    QTest::mouseClick(world.alerts.alert()->button(QStringLiteral("知道了")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sheet->presented(); }));
    processPendingEvents();
    EXPECT_EQ(world.alerts.alert(), nullptr) << "once";
    EXPECT_EQ(world.view.presented(), P::preferences);
}

TEST(PreferencesView, ASuccessfulResetClearsTheCustomChoiceBeforeClosing) {
    PreferencesWorld world;
    PreferencesView* shown = nullptr;
    // Records the choice at the moment of each close. The comparison with a single false therefore
    // checks the order and also that onDone ran once.
    std::vector<bool> customizeAtDone;
    PreferencesModel::Actions actions = world.preferencesActions();
    // The actions are needed to construct the view, so the callback reaches it through shown,
    // which is null until it is set after construction. onDone must not run before that.
    actions.onDone = [&] { customizeAtDone.push_back(shown->model().customizeShortcut()); };
    PreferencesView view(*world.store, world.updates, std::move(actions), false, PreferencesSection::general,
                         world.platform(), world.alerts);
    shown = &view;
    ASSERT_TRUE(test::showActive(view));
    view.model().setShortcutChoice(QStringLiteral("custom"));
    ASSERT_TRUE(view.model().customizeShortcut());

    // Called on the model directly, past the confirmation dialog, so the wait below is for the
    // store alone.
    view.model().reset();
    ASSERT_TRUE(world.store->isResettingConfiguration());
    EXPECT_TRUE(customizeAtDone.empty()) << "not closed before the store has finished";
    // The reset completes with this delivery; until then customizeAtDone has to stay empty.
    world.storeWorld.recent.deliver({});
    ASSERT_TRUE(waitUntil([&] { return !customizeAtDone.empty(); }));
    EXPECT_EQ(customizeAtDone, std::vector<bool>{false});
    EXPECT_FALSE(world.store->isResettingConfiguration());
}

TEST(PreferencesView, TheFrontmostChoiceAndTheShortcutsRow) {
    PreferencesWorld world;
    auto view = world.showView();
    ControlSettingsPage* page = controlsOf(*view);
    ASSERT_NE(page, nullptr);
    // Index 0 is the hiding choice, matching hideFrontmost being true until the other button sets
    // it to false.
    EXPECT_EQ(page->hideFrontmostControl()->selectedIndex(), 0) << "hide by default";
    auto* keep = test::findByAccessibleName<QAbstractButton>(page->hideFrontmostControl(),
                                                             QStringLiteral("保持在前台"));
    ASSERT_NE(keep, nullptr);
    // Copied before the click and changed in one field afterwards, so a second field written by
    // the same click would make the comparison fail.
    Configuration expected = world.store->config();
    QTest::mouseClick(keep, Qt::LeftButton);
    expected.hideFrontmost = false;
    EXPECT_EQ(world.store->config(), expected) << "only that field";

    EXPECT_EQ(page->applicationShortcutsRow()->accessibleName(), QStringLiteral("管理应用快捷键"));
    EXPECT_EQ(page->applicationShortcutsRow()->accessibleDescription(),
              QStringLiteral("直接打开或隐藏应用，无需先呼出轮盘"));
    // The row lies further down the form and is brought into view before it is clicked.
    scrollTo(*view, page->applicationShortcutsRow());
    QTest::mouseClick(page->applicationShortcutsRow(), Qt::LeftButton);
    EXPECT_EQ(world.applicationShortcutsShown, 1);
}

} // namespace
} // namespace corvelle
