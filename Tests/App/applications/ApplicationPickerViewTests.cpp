/*
 * Drives the picker sheet as a user would, with clicks, keys and scrolling, and checks what it
 * shows and what it hands to its callback. The view loads its list through its model once shown,
 * so tests wait for loading to end before they touch rows. Rows, the browse button and Return lead
 * to the same callback, while cancel and Escape lead to none. PickerWorld supplies the desktop,
 * the store and the scripted panel, and finds rows by name.
 */
#include "applications/ApplicationPickerList.h"
#include "applications/ApplicationPickerModel.h"
#include "applications/ApplicationPickerView.h"
#include "applications/PickerTestSupport.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsActionButton.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::PickerWorld;

// Offers three applications, none of them running or set as default browser. The list order is
// therefore that of the index, by path: browser.desktop, org.example.Editor.desktop,
// viewer.desktop.
class PickerSheet : public testing::Test {
protected:
    PickerSheet() {
        const QString red = world.world.desktop.addIcon("red-icon", QColor(220, 30, 30));
        editor = world.entry("org.example.Editor.desktop", "Name=Editor\nName[en]=Editor\nIcon=" + red);
        browser = world.entry("browser.desktop", "Name=Browser");
        viewer = world.entry("viewer.desktop", "Name=Viewer");
    }

    // A shown sheet whose list has loaded.
    std::unique_ptr<ApplicationPickerView> sheet(bool multiple, const QList<LaunchItem>& excluded = {}) {
        // The callback writes into the fixture. Each call appends one inner list, so chosen shows
        // how often the sheet reported as well as what it reported.
        auto view = std::make_unique<ApplicationPickerView>(
            *world.store, multiple, excluded, [this](const QList<QUrl>& urls) { chosen.append(urls); },
            world.panel);
        view->show();
        EXPECT_TRUE(test::waitUntil([&] { return !view->model().loading(); }));
        return view;
    }
    // Compares only the start of the text, since the add button ends in a changing count, as in
    // 添加（2）. Returns null when no button matches, which one test uses to show that a button is
    // absent.
    SettingsActionButton* button(QWidget* root, const QString& text) {
        for (auto* button : root->findChildren<SettingsActionButton*>()) {
            if (button->text().startsWith(text)) {
                return button;
            }
        }
        return nullptr;
    }
    static void click(QWidget* widget) {
        // Prevents a click through a null pointer. The assertion leaves only this function, so the
        // calling test carries on after the failure.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Declared first, so the light scheme is in force before the world is built and is undone
    // after it.
    test::EnvironmentScope environment{ColorScheme::light};
    PickerWorld world;
    QString editor, browser, viewer;
    QList<QList<QUrl>> chosen;
};

TEST_F(PickerSheet, ListsTheApplicationsWithTheirNamesPathsAndIcons) {
    const auto view = sheet(true);
    EXPECT_EQ(PickerWorld::shownRows(view.get()), (QStringList{"Browser", "Editor", "Viewer"}));
    ApplicationPickerRow* row = PickerWorld::row(view.get(), "Editor");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name), "Editor");
    EXPECT_TRUE(row->toolTip().contains(editor));
    // The empty circle marks an unticked row in a sheet for several applications; with single
    // selection the symbol name is empty.
    EXPECT_EQ(row->symbolName(), "circle");
    // The entry's own icon is drawn at the row's start.
    const QImage image = row->grab().toImage();
    EXPECT_TRUE(test::near(image.pixelColor(25, row->height() / 2), QColor(220, 30, 30), 12))
        << image.pixelColor(25, row->height() / 2).name().toStdString();
    test::saveRender(view->grab().toImage(), "application-picker-light");
}

TEST_F(PickerSheet, TickedRowsAreAddedInListOrder) {
    const auto view = sheet(true);
    SettingsActionButton* add = button(view.get(), "添加（");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "添加（0）");
    EXPECT_FALSE(add->isEnabled());
    // With nothing ticked Return must do nothing, just as the add button is disabled.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(view->isVisible());

    // Editor is clicked twice and ends up unticked, so four clicks leave a count of 2. Viewer is
    // ticked before Browser, yet the result below starts with Browser, as the list does.
    click(PickerWorld::row(view.get(), "Viewer"));
    click(PickerWorld::row(view.get(), "Browser"));
    click(PickerWorld::row(view.get(), "Editor"));
    click(PickerWorld::row(view.get(), "Editor"));
    EXPECT_EQ(add->text(), "添加（2）");
    EXPECT_TRUE(add->isEnabled());
    ApplicationPickerRow* ticked = PickerWorld::row(view.get(), "Viewer");
    EXPECT_EQ(ticked->symbolName(), "checkmark.circle.fill");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(ticked)->state().selected);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(PickerWorld::row(view.get(), "Editor"))->state().selected);
    // Ticking alone neither closes the sheet nor reports anything; that waits for the
    // confirmation.
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(chosen.isEmpty());

    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<QList<QUrl>>{{QUrl::fromLocalFile(browser), QUrl::fromLocalFile(viewer)}}));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->result(), QDialog::Accepted);
}

TEST_F(PickerSheet, OneClickChoosesInSingleSelection) {
    const auto view = sheet(false);
    // Without an add button there is nothing to confirm with, so the click on a row both reports
    // the application and closes the sheet.
    EXPECT_EQ(button(view.get(), "添加（"), nullptr);
    EXPECT_EQ(PickerWorld::row(view.get(), "Viewer")->symbolName(), "");
    click(PickerWorld::row(view.get(), "Viewer"));
    EXPECT_EQ(chosen, (QList<QList<QUrl>>{{QUrl::fromLocalFile(viewer)}}));
    EXPECT_FALSE(view->isVisible());
}

TEST_F(PickerSheet, BrowsedBundlesFollowTheTickedOnes) {
    // No entry is written at this path: the panel's answer is passed on without having to be in
    // the list.
    const QUrl elsewhere = QUrl::fromLocalFile(world.world.desktop.root() + "/opt/tool.desktop");
    struct Case {
        bool multiple;
        QStringList ticked;
        QList<QUrl> expected;
    };
    // In the first case Viewer is ticked before Editor. The expected result has Editor, Viewer and
    // then the browsed file: list order for the ticked ones, with the browsed one after them.
    const Case cases[] = {
        {true, {"Viewer", "Editor"}, {QUrl::fromLocalFile(editor), QUrl::fromLocalFile(viewer), elsewhere}},
        {false, {}, {elsewhere}},
    };
    for (const Case& c : cases) {
        // The fixture's list outlives each sheet, and the first case's result would otherwise
        // still be there in the second.
        chosen.clear();
        const auto view = sheet(c.multiple);
        for (const QString& name : c.ticked) {
            click(PickerWorld::row(view.get(), name));
        }
        // A cancelled panel leaves the sheet as it was.
        click(button(view.get(), "浏览其他应用…"));
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(chosen.isEmpty());

        // The click above found no answer queued. With one queued, the same button reports and
        // closes the sheet at once, without a press on the add button.
        world.panel->answer(QList<QUrl>{elsewhere});
        click(button(view.get(), "浏览其他应用…"));
        EXPECT_EQ(chosen, QList<QList<QUrl>>{c.expected});
        EXPECT_FALSE(view->isVisible());
        // The panel keeps the requests of both clicks and both cases, so the last one belongs to
        // the click just made.
        EXPECT_EQ(world.panel->requests.last().allowsMultipleSelection, c.multiple);
    }
}

TEST_F(PickerSheet, CancelAndEscapeChooseNothing) {
    for (const bool escape : {false, true}) {
        const auto view = sheet(true);
        // A row is ticked first, so that leaving the sheet has a selection to throw away.
        click(PickerWorld::row(view.get(), "Viewer"));
        if (escape) {
            QTest::keyClick(view.get(), Qt::Key_Escape);
        } else {
            click(button(view.get(), "取消"));
        }
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->result(), QDialog::Rejected);
    }
    // Nothing is cleared between the rounds, so one check covers both ways of leaving.
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(PickerSheet, RowsAreBuiltAsTheyScrollIntoView) {
    for (int index = 0; index < 120; ++index) {
        // The number is padded to three digits in the file name, many-000 to many-119, so path
        // order is also numeric order. These 120 sort after browser.desktop and before the other
        // two, which puts Viewer at the far end of 123 rows.
        world.entry(QString("many-%1.desktop").arg(index, 3, 10, QChar('0')),
                    QString("Name=Many %1").arg(index));
    }
    const auto view = sheet(true);
    const QStringList first = PickerWorld::shownRows(view.get());
    const qsizetype built = view->findChildren<ApplicationPickerRow*>().size();
    EXPECT_EQ(first.first(), "Browser");
    // A row widget for each entry would make 123; before scrolling fewer than 60 may exist.
    EXPECT_LT(built, 60);

    auto* scroll = view->findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QStringList last = PickerWorld::shownRows(view.get());
    EXPECT_EQ(last.last(), "Viewer");
    // More row widgets than before, so those scrolled into view were added and not merely swapped
    // for the first ones.
    EXPECT_GT(view->findChildren<ApplicationPickerRow*>().size(), built);
    ApplicationPickerRow* viewerRow = PickerWorld::row(view.get(), "Viewer");
    ASSERT_NE(viewerRow, nullptr);
    // Being built is not enough: the row's centre, mapped into the viewport, must lie where it can
    // be seen and clicked.
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        viewerRow->mapTo(scroll->viewport(), viewerRow->rect().center())));
    click(viewerRow);
    EXPECT_EQ(view->model().selection(), QSet<QString>{viewerRow->item().target});
}

TEST_F(PickerSheet, ExcludedApplicationsAreNeverOffered) {
    const auto view = sheet(true, {LaunchItem{"Editor", editor, LaunchItem::Kind::application}});
    EXPECT_EQ(PickerWorld::shownRows(view.get()), (QStringList{"Browser", "Viewer"}));
}

TEST_F(PickerSheet, SaysWhyTheListIsEmpty) {
    // Built here and not through sheet(), which returns only when loading has ended and would miss
    // the first message.
    auto view = std::make_unique<ApplicationPickerView>(
        *world.store, true, QList<LaunchItem>{}, [](const QList<QUrl>&) {}, world.panel);
    view->show();
    // Nothing runs and there is no browser, so nothing is listed before the index answers.
    QWidget* progress = test::findByAccessibleName(view.get(), "正在查找本机应用");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(view->model().loading());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(view->list().message(), "正在查找应用…");
    ASSERT_TRUE(test::waitUntil([&] { return !view->model().loading(); }));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(view->list().message(), "");

    // Typing reaches the model's search through the field. The message, empty while rows were
    // shown, then returns with a different text because no row is left.
    view->list().searchField()->setText("nothing like it");
    EXPECT_EQ(view->model().search(), "nothing like it");
    EXPECT_EQ(PickerWorld::shownRows(view.get()), QStringList{});
    EXPECT_EQ(view->list().message(), "没有找到可选应用，可通过下方按钮浏览其他应用。");
    test::saveRender(view->grab().toImage(), "application-picker-nothing-found");
}

} // namespace
} // namespace corvelle

namespace corvelle {
namespace {

// Stands apart from the PickerSheet fixture, whose environment is fixed to the light scheme. Each
// round builds its own scope, world and view, in that order, so the view is created under the
// scheme it is tested in.
TEST(PickerSheetColours, RowsAreTintedWhenTickedInEitherScheme) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        test::EnvironmentScope environment(scheme);
        PickerWorld world;
        world.entry("editor.desktop", "Name=Editor");
        world.entry("viewer.desktop", "Name=Viewer");
        ApplicationPickerView view(
            *world.store, true, {}, [](const QList<QUrl>&) {}, world.panel);
        view.show();
        // Waits for the rows themselves, since the click below needs one to exist.
        ASSERT_TRUE(test::waitUntil([&] { return PickerWorld::shownRows(&view).size() == 2; }));
        ApplicationPickerRow* ticked = PickerWorld::row(&view, "Viewer");
        QTest::mouseClick(ticked, Qt::LeftButton);

        const UiColors colors = UiColors::forScheme(scheme);
        const QImage image = view.grab().toImage();
        // Samples the grabbed sheet at half the row's width and 3 pixels below its top edge, to
        // read the row's background and not its content.
        const auto probe = [&](ApplicationPickerRow* row) {
            return image.pixelColor(row->mapTo(&view, QPoint(row->width() / 2, 3)));
        };
        // Row fills are translucent, so the expected colour is the fill laid over the window
        // background: white at 78% in the light scheme and at 2.5% in the dark one.
        const QColor plain = QColor::fromRgbF(1, 1, 1, scheme == ColorScheme::dark ? 0.025f : 0.78f);
        EXPECT_TRUE(test::near(probe(PickerWorld::row(&view, "Editor")),
                               test::composited(colors.windowBackground, plain)));
        // A ticked row has the accent at 10% in place of the white fill, the same in both schemes.
        QColor tint = colors.accent;
        tint.setAlphaF(0.10f);
        EXPECT_TRUE(test::near(probe(ticked), test::composited(colors.windowBackground, tint)));
        test::saveRender(image, scheme == ColorScheme::dark ? "application-picker-dark"
                                                            : "application-picker-ticked");
    }
}

} // namespace
} // namespace corvelle
