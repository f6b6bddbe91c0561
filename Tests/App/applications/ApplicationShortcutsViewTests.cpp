/*
 * Operates the application shortcuts page through clicks, simulated keys, drops and accessibility
 * actions, then checks the store's configuration and the texts on screen. A recorder click sets
 * the store's recording mode, the finished chord is written to the store or refused, and the row
 * shows the resulting message. Hyper key state comes from a controller in the simulated world, so
 * permission and activity can be changed apart from each other. The fixture starts with three
 * entries, and its ids keep their creation order even after the store is reordered.
 */
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutsView.h"
#include "hyperkey/SimulatedKeyboard.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"
#include "kit/KitTestSupport.h"
#include "store/StoreWorld.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvelle;
using Recorder = ShortcutRecorder::RecorderButton;

namespace {

const KeyChord commandK{ShortcutModifiers::command(), KeyInput{KeyCode::k, QStringLiteral("K")}};
const KeyChord commandJ{ShortcutModifiers::command(), KeyInput{KeyCode::j, QStringLiteral("J")}};
// The hyper key is not part of the stored chord, so hyper plus 1 is a plain 1 without modifiers.
const KeyChord hyperOne{ShortcutModifiers::none(), KeyInput{KeyCode::one, QStringLiteral("1")}};

class ApplicationShortcutsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed US layout makes the recorded labels independent of the keyboard of the machine
        // that runs the tests.
        std::optional<XkbKeyCharacters> us = XkbKeyCharacters::fromNames(QStringLiteral("us"));
        ASSERT_TRUE(us);
        layout = std::make_shared<XkbKeyboardLayout>(std::move(*us));
        store = world.makeStore();
        controller = world.hyperKey;
        Configuration updated = store->config();
        // Entries that a new store may bring along are dropped, so indices 0, 1 and 2 mean Alpha,
        // Beta and Gamma.
        updated.applicationShortcuts.clear();
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            updated.applicationShortcuts.emplace_back(QUuid::createUuid(),
                                                      test::applicationItem(QString::fromLatin1(name)));
            ids.push_back(updated.applicationShortcuts.back().id);
        }
        store->setConfig(updated);
    }

    // The view is shown and pending events are run so that the rows have their final geometry,
    // which the drag test needs for its drop positions.
    std::unique_ptr<ApplicationShortcutsView> makeView() {
        auto view = std::make_unique<ApplicationShortcutsView>(
            *store, *world.hyper.platform.accessibilityTrust, world.hyper.platform.keyboardLayout);
        view->resize(860, 620);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // Changing the simulated permission is not enough by itself; maintain gives the controller the
    // chance to notice it. A test that wants the two out of step sets the permission directly.
    void setTrusted(bool trusted) {
        SimulatedAccessibilityTrust::setTrusted(world.hyper.state(), trusted);
        controller->maintain();
    }

    // The index is the current position in the store, which matches the position in ids only until
    // entries are reordered.
    const ApplicationShortcut& entry(int index) const {
        return store->config().applicationShortcuts[static_cast<std::size_t>(index)];
    }

    std::vector<QUuid> order() const {
        std::vector<QUuid> result;
        for (const ApplicationShortcut& shortcut : store->config().applicationShortcuts) {
            result.push_back(shortcut.id);
        }
        return result;
    }

    // Finds a recorder by the start of its accessible name, such as 录入Alpha的快捷键（普通快捷键）： for the
    // ordinary column. What follows the colon is ignored, so the lookup works before and after a
    // chord is recorded. Returns null if there is no match.
    Recorder* recorder(QWidget* root, const QString& name, bool hyper) {
        const QString prefix = hyper ? QStringLiteral("录入") + name + QStringLiteral("的快捷键（") +
                                           QStringLiteral("超级键") + QStringLiteral("）：")
                                     : QStringLiteral("录入") + name + QStringLiteral("的快捷键（") +
                                           QStringLiteral("普通快捷键") + QStringLiteral("）：");
        for (Recorder* button : root->findChildren<Recorder*>()) {
            if (button->accessibleName().startsWith(prefix)) {
                // The view was built with the platform's layout, so the recorder is given the
                // fixed US one before it is used.
                button->setKeyboardLayout(layout);
                return button;
            }
        }
        return nullptr;
    }

    // The button of that name that is shown, else the first one.
    static QAbstractButton* button(QWidget* root, const QString& name) {
        QAbstractButton* first = nullptr;
        for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
            if (QAccessible::queryAccessibleInterface(candidate)->text(QAccessible::Name) == name) {
                if (candidate->isVisibleTo(root)) {
                    return candidate;
                }
                // A hidden match is kept as a fallback, so null means that no button has this name
                // at all. The first one found wins.
                first = first != nullptr ? first : candidate;
            }
        }
        return first;
    }

    // The texts of the labels shown below `root`.
    static QStringList shownTexts(QWidget* root) {
        QStringList texts;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            // Visibility is judged relative to the root, so the result does not depend on whether
            // the root's own window is on screen.
            if (label->isVisibleTo(root) && !label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // Plays a chord as a hand would: keys go down in the given order and come up in reverse.
    // Command and K give command down, K down, K up, command up.
    void record(Recorder* recorder, const std::vector<std::pair<std::uint16_t, QString>>& keys) {
        recorder->click();
        // The keyboard is attached to a separate bare widget, so recording must work without the
        // keys being aimed at the recorder button.
        QWidget target;
        test::SimulatedKeyboard keyboard(&target);
        for (const auto& [key, text] : keys) {
            keyboard.press(key, text);
        }
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            keyboard.release(key->first);
        }
    }

    // Pending events run first so that the saved picture shows the latest state. The picture is
    // saved and not compared here.
    static void render(QWidget& view, const QString& name) {
        QCoreApplication::processEvents();
        test::saveRender(test::renderOnBackground(&view), name);
    }

    test::EnvironmentScope scope{ColorScheme::light};
    test::StoreWorld world;
    // Declared after world, so the store is destroyed before the simulated world it was made from.
    std::unique_ptr<Store> store;
    HyperKeyController* controller = nullptr;
    std::shared_ptr<const KeyboardLayout> layout;
    std::vector<QUuid> ids;
};

} // namespace

TEST_F(ApplicationShortcutsViewTest, RecordsAndClearsEachColumnThroughTheStore) {
    const auto view = makeView();
    const QString alpha = QStringLiteral("Alpha"), beta = QStringLiteral("Beta");

    Recorder* ordinary = recorder(view.get(), alpha, false);
    ASSERT_NE(ordinary, nullptr);
    ordinary->click();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    EXPECT_TRUE(shownTexts(view->row(ids[0]))
                    .contains(QStringLiteral("录入修饰键 + 普通按键；仅更改普通快捷键。Esc 取消。")));
    // Recording in Alpha's row also locks adding entries and removing Beta, so the list cannot
    // change under a running recorder.
    for (const QString& name :
         {QStringLiteral("添加应用…"), QStringLiteral("移除") + alpha, QStringLiteral("移除") + beta}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(button(view.get(), name)->isEnabled());
    }
    // Ends the recording without a chord, which must release the mode and the locked buttons
    // again.
    ordinary->finish();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    EXPECT_TRUE(button(view.get(), QStringLiteral("添加应用…"))->isEnabled());

    // Command has an empty text because a modifier types no character; the label K comes from the
    // other key.
    record(recorder(view.get(), alpha, false), {{KeyCode::command, {}}, {KeyCode::k, QStringLiteral("k")}});
    EXPECT_EQ(entry(0).shortcut, commandK);
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);

    // The same chord for another entry is refused, and its message shows under that row.
    const std::optional<QString> conflict = store->config().applicationShortcutIssue(
        commandK, ids[1], [this](const LaunchItem& item) { return store->displayName(item); });
    // The expected message is computed by the configuration's own rule, so the test does not
    // repeat its wording. Without a conflict there would be nothing to compare.
    ASSERT_TRUE(conflict);
    record(recorder(view.get(), beta, false), {{KeyCode::command, {}}, {KeyCode::k, QStringLiteral("k")}});
    EXPECT_EQ(entry(1).shortcut, std::nullopt);
    EXPECT_TRUE(shownTexts(view->row(ids[1])).contains(QStringLiteral("普通快捷键：") + *conflict));

    // The page's own message comes before the published one, which returns after a successful recording.
    const QString published = QStringLiteral("<b>published</b>");
    // The tags must reach the label's text unchanged, so a view that escaped or stripped them
    // would fail the later comparison.
    store->setApplicationShortcutIssues({{ids[1], published}});
    // Publishing an issue must not push aside the message about the chord the user has just tried.
    EXPECT_TRUE(shownTexts(view->row(ids[1])).contains(QStringLiteral("普通快捷键：") + *conflict));
    // Command and J is free, so the recording succeeds and clears the page's own message, which
    // uncovers the published one.
    record(recorder(view.get(), beta, false), {{KeyCode::command, {}}, {KeyCode::j, QStringLiteral("j")}});
    EXPECT_EQ(entry(1).shortcut, commandJ);
    EXPECT_TRUE(shownTexts(view->row(ids[1])).contains(QStringLiteral("普通快捷键：") + published));

    Recorder* hyper = recorder(view.get(), alpha, true);
    ASSERT_NE(hyper, nullptr);
    hyper->click();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::application);
    EXPECT_TRUE(shownTexts(view->row(ids[0]))
                    .contains(QStringLiteral("只需录入搭配键，如 1 或 Shift + 1；使用时按住 ") +
                              store->config().hyperKey.source.label + QStringLiteral("。Esc 取消。")));
    hyper->finish();
    record(recorder(view.get(), alpha, true), {{KeyCode::one, QStringLiteral("1")}});
    EXPECT_EQ(entry(0).hyperShortcut, hyperOne);
    // The keycaps put the hyper key's source label in front of the 1, although the stored chord
    // holds just the 1.
    EXPECT_EQ(recorder(view.get(), alpha, true)->keycapLabels(),
              (QStringList{store->config().hyperKey.source.label, QStringLiteral("1")}));

    const QString clearHyperBeta =
        QStringLiteral("清除") + beta + QStringLiteral("的") + QStringLiteral("超级键");
    EXPECT_FALSE(button(view.get(), clearHyperBeta)->isEnabled()) << "nothing to clear";
    QTest::mouseClick(button(view.get(), QStringLiteral("清除") + alpha + QStringLiteral("的") +
                                             QStringLiteral("普通快捷键")),
                      Qt::LeftButton);
    EXPECT_EQ(entry(0).shortcut, std::nullopt);
    // Clearing the ordinary chord must leave the hyper chord of the same entry alone, since both
    // columns share one entry.
    EXPECT_EQ(entry(0).hyperShortcut, hyperOne);
    QTest::mouseClick(
        button(view.get(), QStringLiteral("清除") + alpha + QStringLiteral("的") + QStringLiteral("超级键")),
        Qt::LeftButton);
    EXPECT_EQ(entry(0).hyperShortcut, std::nullopt);
    render(*view, QStringLiteral("application-shortcuts-entries"));
}

TEST_F(ApplicationShortcutsViewTest, AHyperChordCompletesOnlyOnceTheHyperKeyIsUp) {
    // The hyper key has to be running before the recorder starts, because this test depends on a
    // real held state.
    controller->configure(store->config().hyperKey, true, false, false);
    ASSERT_TRUE(controller->isActive());
    const auto view = makeView();
    Recorder* hyper = recorder(view.get(), QStringLiteral("Gamma"), true);
    hyper->click();
    // As the wheel controller passes the recording mode on: the hyper key keeps running.
    controller->configure(store->config().hyperKey, true, true, true);
    // F18 acts as the hyper key in this world, as the held check on the next line confirms.
    world.hyper.send(test::keyEvent(EventRecord::keyDown, KeyCode::f18));
    ASSERT_TRUE(controller->isHeld());
    QWidget target;
    test::SimulatedKeyboard keyboard(&target);
    keyboard.press(KeyCode::one, QStringLiteral("1"));
    keyboard.release(KeyCode::one);
    // The 1 has been pressed and released, yet the chord must wait, because its hyper key is part
    // of the gesture and still down.
    EXPECT_EQ(entry(2).hyperShortcut, std::nullopt) << "the hyper key is still down";
    world.hyper.send(test::keyEvent(EventRecord::keyUp, KeyCode::f18));
    ASSERT_FALSE(controller->isHeld());
    // Completion is looked for after a turn of the event loop, so it need not happen inside the
    // key-up event.
    QCoreApplication::processEvents();
    EXPECT_EQ(entry(2).hyperShortcut, hyperOne);
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
}

TEST_F(ApplicationShortcutsViewTest, ReordersByDragAndByTheRowActions) {
    struct Case {
        const char* name;
        std::function<void(ApplicationShortcutsView&)> act;
        std::vector<int> expected;
    };
    // Builds a step that runs a named accessibility action on a row. The index refers to ids, so
    // it picks the same entry whatever the current order is. A failed assertion inside leaves just
    // this step, and the order check after it still runs.
    const auto action = [this](int index, const QString& name) {
        return [this, index, name](ApplicationShortcutsView& view) {
            QAccessibleInterface* row =
                QAccessible::queryAccessibleInterface(view.row(ids[static_cast<std::size_t>(index)]));
            ASSERT_NE(row, nullptr);
            ASSERT_NE(row->actionInterface(), nullptr);
            ASSERT_TRUE(row->actionInterface()->actionNames().contains(name));
            row->actionInterface()->doAction(name);
        };
    };
    // Builds a step that drops one entry on the lower half of another's row, which means directly
    // below that row.
    const auto drag = [this](int index, int belowRow) {
        return [this, index, belowRow](ApplicationShortcutsView& view) {
            QMimeData data;
            // The drag carries the entry's id as text without braces, not its position.
            data.setData(ApplicationShortcutsView::rowMimeType(),
                         ids[static_cast<std::size_t>(index)].toByteArray(QUuid::WithoutBraces));
            const QRect target = view.row(ids[static_cast<std::size_t>(belowRow)])->geometry();
            // Two pixels above the bottom edge lies well inside the lower half. The enter event
            // comes before the drop, as in a real drag.
            QDragEnterEvent enter(QPointF(20, target.bottom() - 2).toPoint(), Qt::MoveAction, &data,
                                  Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.list(), &enter);
            QDropEvent drop(QPointF(20, target.bottom() - 2), Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(view.list(), &drop);
        };
    };
    const QString up = QStringLiteral("上移"), down = QStringLiteral("下移");
    // Expected lists name entries by creation index. Dropping 0 below 2 turns 0, 1, 2 into 1, 2,
    // 0, and dropping 2 below 0 gives 0, 2, 1. Moving past either end changes nothing.
    const Case cases[] = {
        {"上移 on the first row", action(0, up), {0, 1, 2}},
        {"下移 on the last row", action(2, down), {0, 1, 2}},
        {"上移 on the second row", action(1, up), {1, 0, 2}},
        {"下移 on the first row", action(0, down), {1, 0, 2}},
        {"the first row dropped on the lower half of the last", drag(0, 2), {1, 2, 0}},
        {"the last row dropped on the lower half of the first", drag(2, 0), {0, 2, 1}},
    };
    const auto view = makeView();
    const std::vector<QUuid> initial = ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration reset = store->config();
        // Restores the starting order by sorting on each id's position in the initial list, so a
        // round does not build on the one before and the entries keep their ids.
        std::sort(reset.applicationShortcuts.begin(), reset.applicationShortcuts.end(),
                  [&initial](const ApplicationShortcut& a, const ApplicationShortcut& b) {
                      return std::find(initial.begin(), initial.end(), a.id) <
                             std::find(initial.begin(), initial.end(), b.id);
                  });
        store->setConfig(reset);
        // The rows must have caught up with the restored order before a drag step reads their
        // geometry.
        QCoreApplication::processEvents();
        c.act(*view);
        std::vector<QUuid> expected;
        for (const int index : c.expected) {
            expected.push_back(initial[static_cast<std::size_t>(index)]);
        }
        EXPECT_EQ(order(), expected);
    }

    // No drop while a recorder runs.
    recorder(view.get(), QStringLiteral("Alpha"), false)->click();
    // The last round left 0, 2, 1, so an accepted drop of 0 below 2 would give 2, 0, 1. An
    // unchanged order therefore proves that the drop was refused.
    const std::vector<QUuid> before = order();
    drag(0, 2)(*view);
    EXPECT_EQ(order(), before);
}

TEST_F(ApplicationShortcutsViewTest, BannerBadgeAndFooterFollowTheHyperKeyState) {
    struct Case {
        const char* name;
        bool enabled;
        bool trusted;
        // Whether the controller is configured at all. Leaving it out gives a hyper key that is
        // enabled in the settings but not running.
        bool running;
        bool banner;
        // Without a value, neither of the two footer notices may appear.
        std::optional<QString> notice;
    };
    // A missing permission brings up the banner even when the hyper key is switched off, and the
    // footer notices then stay away.
    const Case cases[] = {
        {"running", true, true, true, false, std::nullopt},
        {"enabled but not running", true, true, false, false,
         QStringLiteral("超级键暂不可用；普通快捷键可继续使用。")},
        {"switched off", false, true, false, false,
         QStringLiteral("超级键尚未启用，可在设置中开启；普通快捷键可直接使用。")},
        {"waiting for the permission", true, false, true, true, std::nullopt},
        {"switched off without the permission", false, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each round keeps permission and controller state from leaking into the
        // next one.
        test::StoreWorld fresh;
        std::unique_ptr<Store> freshStore = fresh.makeStore();
        Configuration updated = freshStore->config();
        updated.hyperKey.enabled = c.enabled;
        updated.applicationShortcuts.emplace_back(test::applicationItem(QStringLiteral("Alpha")));
        freshStore->setConfig(updated);
        // The permission is set before the controller starts and before the view is built, so both
        // begin with the round's state.
        SimulatedAccessibilityTrust::setTrusted(fresh.hyper.state(), c.trusted);
        if (c.running) {
            fresh.hyperKey->configure(updated.hyperKey, true, false, false);
        }
        ApplicationShortcutsView view(*freshStore, *fresh.hyper.platform.accessibilityTrust,
                                      fresh.hyper.platform.keyboardLayout);
        view.resize(860, 400);
        view.show();
        QCoreApplication::processEvents();
        const QStringList texts = shownTexts(&view);
        // The banner title and the short badge text are separate labels that must appear and
        // vanish together.
        EXPECT_EQ(texts.contains(QStringLiteral("超级键尚未授权")), c.banner);
        EXPECT_EQ(texts.contains(QStringLiteral("未授权")), c.banner);
        EXPECT_EQ(view.hyperKeyNeedsPermission(), c.banner);
        for (const QString& notice :
             {QStringLiteral("超级键暂不可用；普通快捷键可继续使用。"),
              QStringLiteral("超级键尚未启用，可在设置中开启；普通快捷键可直接使用。")}) {
            // An empty optional compares unequal to any string, so this one check covers both the
            // expected notice and the absence of the others.
            EXPECT_EQ(texts.contains(notice), c.notice == notice);
        }
    }
}

TEST_F(ApplicationShortcutsViewTest, PermissionIsReadAgainWhenTheProgramBecomesActive) {
    setTrusted(false);
    controller->configure(store->config().hyperKey, true, false, false);
    const auto view = makeView();
    EXPECT_TRUE(shownTexts(view.get()).contains(QStringLiteral("超级键尚未授权")));
    // Published while the banner is up, to check at the end that the message is still there once
    // the banner has gone.
    store->setHyperApplicationShortcutIssues({{ids[2], QStringLiteral("Gamma <i>clash</i>")}});
    render(*view, QStringLiteral("application-shortcuts-permission"));

    // Changes the simulated permission alone and leaves the controller with its old state.
    SimulatedAccessibilityTrust::setTrusted(world.hyper.state(), true);
    // Stands in for the user returning to the program. Reading the permission again is not enough
    // to hide the banner while the controller still reports it missing.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(shownTexts(view.get()).contains(QStringLiteral("超级键尚未授权")))
        << "the controller still reports it";
    // Once the controller has looked again and become active, the banner must be gone without
    // another activation signal or a turn of the event loop.
    controller->recheck();
    ASSERT_TRUE(controller->isActive());
    EXPECT_FALSE(shownTexts(view.get()).contains(QStringLiteral("超级键尚未授权")));
    EXPECT_TRUE(shownTexts(view->row(ids[2]))
                    .contains(QStringLiteral("超级键：") + QStringLiteral("Gamma <i>clash</i>")));
}

TEST_F(ApplicationShortcutsViewTest, WithoutEntriesShowsTheEmptyStateAlone) {
    Configuration updated = store->config();
    updated.applicationShortcuts.clear();
    store->setConfig(updated);
    setTrusted(false);
    const auto view = makeView();
    const QStringList texts = shownTexts(view.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("为常用应用设置快捷键")));
    // The list compares whole strings, so the empty-state title may contain 应用 while a label that
    // consists of just this word, as in a column heading, must be absent.
    EXPECT_FALSE(texts.contains(QStringLiteral("应用")));
    EXPECT_FALSE(texts.contains(QStringLiteral("普通快捷键")));
    EXPECT_FALSE(texts.contains(QStringLiteral("拖动排序 · 自动保存")));
    // The general footer text stays even when there are no entries, unlike the hint about
    // dragging.
    EXPECT_TRUE(texts.contains(QStringLiteral("全局生效 · 普通快捷键无需授权")));
    render(*view, QStringLiteral("application-shortcuts-empty"));

    QAbstractButton* add = button(view.get(), QStringLiteral("添加应用…"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    // The click returns while the picker is open, so the test can inspect it and then close it
    // with reject.
    ASSERT_NE(view->picker(), nullptr);
    EXPECT_TRUE(view->picker()->isVisible());
    view->picker()->reject();
}

TEST_F(ApplicationShortcutsViewTest, LeavingThePageEndsTheRecordingMode) {
    auto view = makeView();
    recorder(view.get(), QStringLiteral("Beta"), true)->click();
    ASSERT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::application);
    // Hiding the page with a recorder running must reset the mode, or the store would still report
    // a recording with no recorder on screen.
    view->hide();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);

    view->show();
    recorder(view.get(), QStringLiteral("Beta"), false)->click();
    ASSERT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::standard);
    // Destroys the view in the middle of a recording without hiding it first. The store outlives
    // it and must be back at none.
    view.reset();
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
}
