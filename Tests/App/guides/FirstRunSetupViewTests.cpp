/*
 * Drives the first-run sheet the way a user does, with clicks, key presses and combo box
 * activations, then checks the widgets, the model's draft, the store and the draft file. A case
 * that needs a later step saves a draft first and shows the view afterwards, so that the view
 * opens on it. Colours are sampled from the image that FirstRunWorld::render returns once the
 * layout has settled. The last case presents the same sheet over a main window and follows a link
 * out of it.
 */
#include "EventLoopWait.h"
#include "TempDir.h"
#include "guides/FirstRunKeyboardPage.h"
#include "guides/FirstRunParts.h"
#include "guides/FirstRunPermissionPage.h"
#include "guides/FirstRunShortcutOptions.h"
#include "guides/FirstRunStylePage.h"
#include "guides/FirstRunWorld.h"
#include "guides/SetupButton.h"
#include "keys/ChordRecorderBlock.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle::test {

namespace {

// The colour at the left of the badge of `step`, clear of its number.
QColor badgeColor(FirstRunSetupView& view, const QImage& image, FirstRunStep step) {
    // The raw value of a step is its zero-based place among the rows, so a new step needs its row
    // in the same order.
    FirstRunStepRow* row = view.stepRows().at(step.rawValue());
    const QRectF badge = FirstRunStepRow::badgeRect();
    // The point is found in logical coordinates of the view, while a grabbed image is addressed in
    // device pixels. At a ratio of 2, logical (20, 40) reads pixel (40, 80); without the factor
    // the sample would miss the badge on a scaled screen.
    const QPoint point = row->mapTo(&view, QPoint(qRound(badge.center().x() - 8), row->height() / 2)) *
                         image.devicePixelRatio();
    return image.pixelColor(point);
}

// Each channel may differ by up to 6, so 100 against 106 still matches and 100 against 107 does
// not. Alpha is not compared.
bool isNear(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

// Picks an entry by its data rather than its title. A missing tag gives index -1 and fails here,
// but the assertion returns from this helper only, so the calling test runs on with the failure
// recorded.
void select(ShortcutChoicePicker* picker, const QString& tag) {
    QComboBox* box = picker->picker();
    const int index = box->findData(tag);
    ASSERT_GE(index, 0) << tag.toStdString();
    box->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal is
    // sent by hand; handlers connected to it would otherwise never run.
    Q_EMIT box->activated(index);
}

// Returns the item data in list order, which lets a test ask which choices are offered without
// depending on their titles.
QStringList tags(ShortcutChoicePicker* picker) {
    QStringList result;
    for (int index = 0; index < picker->picker()->count(); ++index) {
        result.append(picker->picker()->itemData(index).toString());
    }
    return result;
}

} // namespace

// Walks the full product of schemes, inputs and steps. Each combination gets a world of its own,
// so no draft or setting carries over from the one before.
TEST(FirstRunSetupView, EveryStepRendersWithItsBadgeAndHeadingInBothSchemesAndInputs) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const FirstRunInput input : FirstRunInput::allCases()) {
            for (const FirstRunStep step : FirstRunStep::allCases()) {
                const QString name =
                    QStringLiteral("first-run-%1-%2-%3")
                        .arg(step.rawValue())
                        .arg(input.rawValue(), scheme == ColorScheme::dark ? u"dark" : u"light");
                SCOPED_TRACE(name.toStdString());
                FirstRunWorld world(scheme);
                // The draft has to be in the store before the view is made, because the view takes
                // its starting step and input from there.
                world.store->saveFirstRunDraft(FirstRunWorld::draftWith(step, input));
                auto view = world.showView();
                ASSERT_EQ(view->size(), QSize(760, 548));
                const QImage image = FirstRunWorld::render(*view, name);
                const UiColors colors = UiColors::forScheme(scheme);
                // The label counts from one: raw value 1 reads "2 / 3".
                EXPECT_EQ(view->stepLabel()->text(),
                          QString::number(step.rawValue() + 1) + QStringLiteral(" / 3"));
                for (const FirstRunStep other : FirstRunStep::allCases()) {
                    // Comparing two booleans checks both directions: the current step's badge must
                    // have the accent colour and the other badges must not. On raw value 1, rows 0
                    // and 2 fail the test if they are accented.
                    EXPECT_EQ(isNear(badgeColor(*view, image, other), colors.accent), other == step)
                        << "badge " << other.rawValue();
                }
                // On the last step the main action depends on the input: the ordinary chord can
                // finish at once, while the super key still needs the system's permission.
                EXPECT_EQ(view->primaryButton()->text(),
                          step != FirstRunStep::permission           ? QStringLiteral("下一步")
                          : input == FirstRunInput::standardShortcut ? QStringLiteral("开始使用")
                                                                     : QStringLiteral("打开系统设置"));
                EXPECT_EQ(view->backButton()->isVisible(), step != FirstRunStep::style);
                // With the ordinary chord as input the primary button already finishes that way,
                // so the second button appears for the super key alone.
                EXPECT_EQ(view->ordinaryButton()->isVisible(),
                          step == FirstRunStep::permission && input == FirstRunInput::superKey);
            }
        }
    }
}

// Opens the sheet in review mode and pages through it with Return, checking that choices stay
// locked while navigation, disclosures and closing still work.
TEST(FirstRunSetupView, TheReviewRendersReadOnlyAndClosesWithEsc) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        FirstRunWorld world(scheme);
        auto view = world.showView(true);
        EXPECT_EQ(view->recommendedButton(), nullptr);
        EXPECT_TRUE(view->closeButton()->isVisible());
        EXPECT_EQ(view->stepLabel()->text(), QStringLiteral("1 / 3"));
        auto* style = qobject_cast<FirstRunStylePage*>(view->page());
        ASSERT_NE(style, nullptr);
        // The click lands on a card other than the current one, so a card that still reacted would
        // change the draft from compass.
        QTest::mouseClick(style->cards().at(3), Qt::LeftButton);
        EXPECT_EQ(view->model().draft().wheelStyle, WheelStyle::compass) << "cards do not react";
        for (int step = 0; step < 3; ++step) {
            const QString name = QStringLiteral("first-run-review-%1-%2")
                                     .arg(step)
                                     .arg(scheme == ColorScheme::dark ? u"dark" : u"light");
            const QImage image = FirstRunWorld::render(*view, name);
            // The loop counter indexes allCases directly, so this also relies on the cases being
            // listed in the order the pages are shown.
            EXPECT_TRUE(isNear(badgeColor(*view, image, FirstRunStep::allCases()[step]),
                               UiColors::forScheme(scheme).accent));
            EXPECT_EQ(view->stepLabel()->text(), QString::number(step + 1) + QStringLiteral(" / 3"));
            if (step == 1) {
                auto* keyboard = qobject_cast<FirstRunKeyboardPage*>(view->page());
                ASSERT_NE(keyboard, nullptr);
                EXPECT_FALSE(keyboard->inputControl()->isEnabled());
                EXPECT_FALSE(keyboard->sourcePicker()->picker()->isEnabled());
                // In review the recorder does not exist at all, whereas the guide has one that is
                // hidden until the custom source is picked. Code that reaches for it must allow
                // for null.
                EXPECT_EQ(keyboard->sourceRecorder(), nullptr);
                EXPECT_TRUE(keyboard->usageDisclosure()->header()->isEnabled())
                    << "the usage row still opens";
            }
            // Three pages need two presses. The last pass stops short of Return, so the single
            // close counted below can come from Esc alone.
            if (step < 2) {
                QTest::keyClick(view.get(), Qt::Key_Return);
            }
        }
        EXPECT_EQ(view->primaryButton()->text(), QStringLiteral("完成"));
        // Paging through the review must leave no draft behind, or the next real guide would open
        // on it.
        EXPECT_FALSE(QFile::exists(world.draftPath()));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(world.closes, 1) << "Esc closes the review";
    }
}

// The guide cannot be dismissed before it is finished, in contrast to the review, which closes on
// Esc.
TEST(FirstRunSetupView, TheGuideRefusesEscAndTheCloseButtonAndReturnWalksIt) {
    FirstRunWorld world;
    auto view = world.showView();
    QTest::keyClick(view.get(), Qt::Key_Escape);
    view->close();
    // Pending events run before the check, so that a close or hide that was merely posted would be
    // noticed too.
    processPendingEvents();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(world.closes, 0);
    EXPECT_EQ(view->closeButton(), nullptr) << "no left button on the first step";

    QTest::keyClick(view.get(), Qt::Key_Return);
    // The draft, the label and the page type are checked together, since the model could advance
    // without the view following.
    EXPECT_EQ(view->model().draft().step, FirstRunStep::keyboard);
    EXPECT_EQ(view->stepLabel()->text(), QStringLiteral("2 / 3"));
    EXPECT_NE(qobject_cast<FirstRunKeyboardPage*>(view->page()), nullptr);
    QTest::mouseClick(view->backButton(), Qt::LeftButton);
    EXPECT_EQ(view->model().draft().step, FirstRunStep::style);
}

TEST(FirstRunSetupView, ARecordingDisablesEveryButtonAndTheMainAction) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(
        FirstRunWorld::draftWith(FirstRunStep::permission, FirstRunInput::superKey));
    auto view = world.showView();
    // The mode is set on the store after the view is shown, so the buttons have to follow a change
    // in the store and not just the state they were built with.
    world.store->setShortcutRecordingMode(ShortcutRecordingMode::standard);
    // The buttons are cast to QWidget because the braced list needs one common pointer type.
    for (QWidget* button :
         {static_cast<QWidget*>(view->backButton()), static_cast<QWidget*>(view->ordinaryButton()),
          static_cast<QWidget*>(view->primaryButton()), static_cast<QWidget*>(view->recommendedButton())}) {
        EXPECT_FALSE(button->isEnabled()) << button->accessibleName().toStdString();
    }
    auto* page = qobject_cast<FirstRunPermissionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->customizeButton()->isEnabled());
    // The key reaches the view without passing through the disabled button, so it needs a guard of
    // its own. The prompt count would give away an action that slipped through.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(world.prompts(), 0) << "Return does nothing while recording";
    EXPECT_FALSE(view->model().requestedPermission());

    world.store->setShortcutRecordingMode(ShortcutRecordingMode::none);
    EXPECT_TRUE(view->primaryButton()->isEnabled());
    // The same key that did nothing a moment ago now prompts once, which shows that the recording
    // alone was holding it back.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(world.prompts(), 1);
    EXPECT_EQ(page->permissionNote()->text(), QStringLiteral("等待超级键授权；也可直接使用普通快捷键。"));

    // Leaving the guide gives the keys back.
    world.store->setShortcutRecordingMode(ShortcutRecordingMode::standard);
    // Nothing else in the test resets the mode, so the value none must come from ending the sheet
    // while a recording runs.
    view->done(0);
    EXPECT_EQ(world.store->shortcutRecordingMode(), ShortcutRecordingMode::none);
}

// Works through the page's controls in one sitting: first the super key options, then the ordinary
// chord, then the way back from a chord error to the fallback section. Each part starts from the
// state the previous one left.
TEST(FirstRunSetupView, WidgetsOfTheKeyboardPageEditTheDraft) {
    FirstRunWorld world;
    world.store->saveFirstRunDraft(FirstRunWorld::draftWith(FirstRunStep::keyboard, FirstRunInput::superKey));
    auto view = world.showView();
    auto* page = qobject_cast<FirstRunKeyboardPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->superKeyOptions()->isVisible());
    EXPECT_FALSE(page->shortcutOptions()->isVisible()) << "no chord controls for the hyper key";
    EXPECT_FALSE(page->sourceRecorder()->isVisible());
    EXPECT_EQ(page->triggerNote()->text(),
              QStringLiteral("按住 Caps Lock 呼出，用鼠标或方向键选择，松开执行。"));

    select(page->sourcePicker(), QStringLiteral("custom"));
    EXPECT_TRUE(page->sourceRecorder()->isVisible());
    // Tag 79 stands for the source that decodes as f18 below. Picking any fixed key hides the
    // recorder, which belongs to the custom choice.
    select(page->sourcePicker(), QStringLiteral("79"));
    EXPECT_FALSE(page->sourceRecorder()->isVisible());
    select(page->triggerPicker(), QStringLiteral("keyAndSpace"));
    EXPECT_EQ(page->triggerNote()->text(),
              QStringLiteral("按住 F18，再按一下空格呼出；选择后松开超级键执行。"));
    // Reads the file instead of the model, which proves that each edit is saved at once and would
    // survive a restart in the middle of the guide.
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())).hyperKey.source, HyperKeySource::f18());

    QTest::mouseClick(
        findByAccessibleName<QAbstractButton>(view.get(), QStringLiteral("普通快捷键 · 无需授权")),
        Qt::LeftButton);
    EXPECT_EQ(view->model().draft().input, FirstRunInput::standardShortcut);
    EXPECT_FALSE(page->superKeyOptions()->isVisible());
    FirstRunShortcutOptions* options = page->shortcutOptions();
    EXPECT_TRUE(options->isVisible());
    // With the ordinary chord as the chosen input, going without a chord would leave no way to
    // call the wheel, so that entry is left out. It is offered further down, where the chord is
    // merely a fallback.
    EXPECT_FALSE(tags(options->picker()).contains(QStringLiteral("none")));
    select(options->picker(), QStringLiteral("custom"));
    EXPECT_TRUE(options->recorderBlock()->isVisible());
    select(options->picker(), QStringLiteral("commandShift"));
    EXPECT_FALSE(options->recorderBlock()->isVisible());
    // The tag says commandShift, but the badge names the keys as this platform does, with Shift
    // first and Super after it.
    EXPECT_EQ(options->summaryBadge()->text(), QStringLiteral("Shift Super"));
    FirstRunWorld::render(*view, QStringLiteral("first-run-1-chord-picked-light"));

    // The fallback section opens only when the guide comes back for it.
    QTest::mouseClick(findByAccessibleName<QAbstractButton>(view.get(), QStringLiteral("超级键")),
                      Qt::LeftButton);
    view->model().navigate(1);
    // Checked before any error is set, so that the button seen below is known to come from the two
    // messages.
    EXPECT_FALSE(view->errorButton()->isVisible());
    // Saving a draft clears the store's message, so the failure comes after the last change.
    world.store->setFirstRunError(QStringLiteral("占用"));
    world.store->setShortcutIssue(QStringLiteral("占用"));
    ASSERT_TRUE(view->errorButton()->isVisible());
    EXPECT_EQ(view->errorButton()->text(), QStringLiteral("修改备用快捷键"));
    QTest::mouseClick(view->errorButton(), Qt::LeftButton);
    // Fetched again because the view has navigated since the first lookup, and the earlier pointer
    // need not be the page now shown.
    page = qobject_cast<FirstRunKeyboardPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->fallbackHeading()->isVisible());
    EXPECT_TRUE(page->shortcutOptions()->isVisible());
    EXPECT_TRUE(tags(page->shortcutOptions()->picker()).contains(QStringLiteral("none")));
    // An empty fallback is allowed here, and the note has to say that the ordinary chord still
    // applies when the super key is not turned on.
    select(page->shortcutOptions()->picker(), QStringLiteral("none"));
    EXPECT_EQ(page->shortcutOptions()->summaryNote()->text(),
              QStringLiteral("未设置备用快捷键，仅使用超级键呼出轮盘。暂不开启超级键时会使用普通快捷键。"));
    FirstRunWorld::render(*view, QStringLiteral("first-run-1-fallback-light"));
}

// Picks a style, skips ahead with the recommended settings, and finishes with the ordinary chord
// from the permission page.
TEST(FirstRunSetupView, StyleCardsAndTheRecommendedButton) {
    FirstRunWorld world;
    auto view = world.showView();
    auto* page = qobject_cast<FirstRunStylePage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cards().at(3)->accessibleName(),
              QStringLiteral("星轨，细轨连接八个悬浮入口，轻盈通透。"));
    EXPECT_TRUE(page->cards().at(0)->isSelected());
    QTest::mouseClick(page->cards().at(3), Qt::LeftButton);
    // Checks every card, so a selection that was added without clearing the first card would fail
    // at index 0.
    for (std::size_t index = 0; index < page->cards().size(); ++index) {
        EXPECT_EQ(page->cards()[index]->isSelected(), index == 3);
    }
    // Card 3 is the orbit style, and the click alone has written it to the draft file.
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())).wheelStyle, WheelStyle::orbit);

    QTest::mouseClick(view->recommendedButton(), Qt::LeftButton);
    // The button jumps from the first step to the third without stopping at the keyboard page.
    EXPECT_EQ(view->stepLabel()->text(), QStringLiteral("3 / 3"));
    EXPECT_EQ(view->pageTitle()->text(), QStringLiteral("选择你的使用方式"));
    auto* permission = qobject_cast<FirstRunPermissionPage*>(view->page());
    ASSERT_NE(permission, nullptr);
    EXPECT_EQ(permission->keySummary()->text(), QStringLiteral("Caps Lock"));
    EXPECT_EQ(permission->permissionNote()->text(),
              QStringLiteral("暂不开启也能使用：Ctrl Alt Super Space。"));
    EXPECT_EQ(permission->settingsRow()->accessibleName(),
              QStringLiteral("在系统设置的辅助功能中开启 Corvelle。当前未授权"));
    // The world starts without the trust, so the picture of the switch has to show it off.
    EXPECT_FALSE(permission->switchPicture()->isOn());
    QTest::mouseClick(permission->troubleDisclosure()->header(), Qt::LeftButton);
    QTest::mouseClick(permission->revealButton(), Qt::LeftButton);
    // Stops the test when nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(world.storeWorld.workspace->events().isEmpty());
    EXPECT_EQ(world.storeWorld.workspace->events().back().action, QStringLiteral("reveal"));
    // The lower part of the page, scrolled into view.
    FirstRunWorld::render(*view, QStringLiteral("first-run-2-top-light"));
    QScrollBar* scroll = view->findChild<QScrollArea*>()->verticalScrollBar();
    // The render just before has settled the layout with the disclosure open, so the maximum
    // already covers the added height.
    scroll->setValue(scroll->maximum());
    FirstRunWorld::render(*view, QStringLiteral("first-run-2-trouble-open-light"));

    // Finishing with the ordinary chord from here.
    QTest::mouseClick(view->ordinaryButton(), Qt::LeftButton);
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);
    // The guide was on the super key, yet this button completes it with that key turned off.
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
}

TEST(FirstRunSetupView, AnUnreadableDraftIsReportedAndKept) {
    // Well-formed JSON that still cannot be a draft: the steps have raw values 0 to 2, and 7 names
    // none of them.
    const QByteArray spoilt("{\"step\": 7}");
    FirstRunWorld world(ColorScheme::light, std::nullopt, spoilt);
    auto view = world.showView();
    ASSERT_TRUE(view->errorLabel()->isVisible());
    EXPECT_EQ(view->errorLabel()->text(),
              QStringLiteral("上次的引导选择无法读取，请重新选择或使用推荐设置。"));
    // There is a message but no repair to offer, so the button that accompanies a chord error
    // stays hidden.
    EXPECT_FALSE(view->errorButton()->isVisible());
    EXPECT_EQ(view->model().draft().step, FirstRunStep::style);
    // The view falls back to the first step without saving. Writing its fresh draft on opening
    // would destroy the file that could not be read.
    EXPECT_EQ(readAll(world.draftPath()), spoilt);
    FirstRunWorld::render(*view, QStringLiteral("first-run-unreadable-draft-light"));
}

} // namespace corvelle::test

namespace corvelle::test {

// Runs the guide as the main window presents it, to check that the link both completes the
// onboarding and changes the page underneath.
TEST(FirstRunSetupView, OverTheMainWindowTheApplicationShortcutsLinkFinishesAndSwitchesThePage) {
    MainWindowViewWorld world;
    // The configuration is copied, changed in one field and set back, so everything else in this
    // world's settings stays as it was.
    Configuration incomplete = world.store->config();
    incomplete.hasCompletedOnboarding = false;
    world.store->setConfig(incomplete);
    ASSERT_TRUE(world.show());
    world.store->setShowingSuperKeyGuide(true);
    ASSERT_TRUE(world.presents(MainWindowPresentation::firstRunGuide));
    auto* guide = qobject_cast<FirstRunSetupView*>(world.view.presentedWindow());
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->model().reviewOnly());
    QTest::mouseClick(guide->recommendedButton(), Qt::LeftButton);
    auto* page = qobject_cast<FirstRunPermissionPage*>(guide->page());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->applicationShortcutsButton(), Qt::LeftButton);
    // The sheet may take a few turns of the event loop to go away. Neither guide nor page is used
    // after this wait, because the window they belong to has been dismissed.
    ASSERT_TRUE(waitUntil([&] { return !world.view.presented(); }));
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);
    // Following the link counts as finishing without the super key, even though the recommended
    // settings had just been taken.
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_EQ(world.view.model().section(), SettingsSection::applications);
}

} // namespace corvelle::test
