/*
 * Drives LaunchItemPickerView with mouse and key events and checks what it shows, what it hands
 * back and how it closes. The sheet reports through two callbacks, one for a saved item and one
 * for removal, which the fixture records in saved and removed. Applications come from the entries
 * in PickerWorld, folders and browsed applications from its scripted panel. An answer for the
 * panel has to be queued before the click that opens it, because an empty queue counts as a
 * cancelled panel.
 */
#include "applications/ApplicationPickerList.h"
#include "applications/ApplicationPickerModel.h"
#include "applications/LaunchItemPickerView.h"
#include "applications/PickerTestSupport.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSegmentedControl.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using Kind = LaunchItem::Kind;
using test::PickerWorld;

// The sheets call back into saved and removed through this, so a view must not outlive the
// fixture; the tests keep their views in local variables. The environment is declared before the
// world, so it is in force before the store is made and is undone last.
class EntrySheet : public testing::Test {
protected:
    // Both entries exist before a sheet is opened, so they are among its suggestions. The kept
    // strings are their paths, which the tests use as expected targets.
    EntrySheet() {
        editor = world.entry("org.example.Editor.desktop", "Name=Editor");
        viewer = world.entry("viewer.desktop", "Name=Viewer");
    }

    // Suggestions are loaded after the view is shown, so this waits until loading has ended; rows
    // looked up earlier might not exist yet. A time-out is recorded as a failure, but the view is
    // still returned.
    std::unique_ptr<LaunchItemPickerView> sheet(const std::optional<LaunchItem>& item,
                                                Direction direction = Direction::northEast) {
        auto view = std::make_unique<LaunchItemPickerView>(
            *world.store, direction, item, [this](const LaunchItem& chosen) { saved.append(chosen); },
            [this] { ++removed; }, world.panel);
        view->show();
        EXPECT_TRUE(test::waitUntil([&] { return !view->applications().loading(); }));
        return view;
    }
    // Hidden buttons are skipped, so a button on another page of the sheet is not found and the
    // result is null. Tests use that null to show that a button is absent. The template argument
    // picks the widget class, since the remove button is looked up as a QPushButton.
    template <typename T = SettingsActionButton> static T* button(QWidget* root, const QString& text) {
        for (auto* button : root->findChildren<T*>()) {
            if (button->text() == text && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }
    // Unlike button, this looks at the object name alone and also finds fields that are not
    // visible.
    static QLineEdit* field(QWidget* root, const QString& identifier) {
        return root->findChild<QLineEdit*>(identifier);
    }
    // The assertion leaves just this helper. A missing widget is reported as a failure, and the
    // calling test goes on with its next line.
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    static void choosePage(QWidget* root, const QString& title) {
        auto* control = root->findChild<SettingsSegmentedControl*>();
        ASSERT_NE(control, nullptr);
        click(test::findByAccessibleName(control, title));
    }
    // Looks for the two exact texts of the website page and returns an empty string when neither
    // is visible, so changed wording shows up as a failed comparison.
    static QString hint(QWidget* root) {
        for (auto* label : root->findChildren<QLabel*>()) {
            if (label->isVisible() &&
                (label->text() == QStringLiteral("请输入有效的 http 或 https 网页地址。") ||
                 label->text() == QStringLiteral("可直接输入域名，自动补全 https://。"))) {
                return label->text();
            }
        }
        return {};
    }

    // Without motion, renders show the settled state.
    test::EnvironmentScope environment{ColorScheme::light, true};
    PickerWorld world;
    QString editor, viewer;
    QList<LaunchItem> saved;
    int removed = 0;
};

TEST_F(EntrySheet, OpensOnThePageOfTheCurrentEntry) {
    const LaunchItem application{"Editor", editor, Kind::application};
    const LaunchItem folder{"Work", world.world.desktop.root(), Kind::folder};
    const LaunchItem website{"Docs", "https://docs.example.com/start", Kind::website};
    struct Case {
        std::optional<LaunchItem> item;
        int page;
        bool canSave;
    };
    // The kind of the entry picks the page: application 0, folder 1, website 2. Without an entry
    // the sheet opens on page 0 with nothing to save. An existing entry can be saved again
    // unchanged.
    const Case cases[] = {
        {std::nullopt, 0, false},
        {application, 0, true},
        {folder, 1, true},
        {website, 2, true},
    };
    for (const Case& c : cases) {
        const auto view = sheet(c.item);
        const std::string label = c.item ? c.item->name.toStdString() : "none";
        EXPECT_EQ(view->windowTitle(), "设置" + Direction(Direction::northEast).title() + "方入口");
        EXPECT_EQ(view->findChild<QStackedWidget*>()->currentIndex(), c.page) << label;
        EXPECT_EQ(button(view.get(), "保存")->isEnabled(), c.canSave) << label;
        // An empty slot has nothing to remove, so the button has to be absent, not just disabled.
        EXPECT_EQ(button<QPushButton>(view.get(), "移除此入口") != nullptr, c.item.has_value()) << label;
    }

    const auto withApplication = sheet(application);
    EXPECT_EQ(PickerWorld::row(withApplication.get(), "Editor")->symbolName(), "checkmark.circle.fill");
    const auto withFolder = sheet(folder);
    EXPECT_TRUE(test::findByAccessibleName(withFolder.get(), "Work"));
    EXPECT_TRUE(test::findByAccessibleName(withFolder.get(), folder.target));
    // The button reads differently once a folder is set; with none chosen it asks to choose one,
    // as in the test of the kept choices below.
    EXPECT_TRUE(button(withFolder.get(), "更换文件夹…"));
    const auto withWebsite = sheet(website);
    EXPECT_EQ(field(withWebsite.get(), "entry-website-address")->text(), website.target);
    EXPECT_EQ(field(withWebsite.get(), "entry-website-name")->text(), "Docs");
    test::saveRender(withWebsite->grab().toImage(), "launch-item-picker-website");
    test::saveRender(withFolder->grab().toImage(), "launch-item-picker-folder");
}

TEST_F(EntrySheet, SaveRemoveAndCancelEachEndTheSheetOnce) {
    const LaunchItem website{"Docs", "https://docs.example.com/start", Kind::website};
    enum class End { save, saveByReturn, remove, cancel, escape };
    struct Case {
        End end;
        QList<LaunchItem> saved;
        int removed;
        QDialog::DialogCode result;
    };
    // Removing ends as Accepted like saving, so the result code alone does not tell the two apart;
    // the callbacks do. Cancel and Escape end as Rejected and call neither.
    const Case cases[] = {
        {End::save, {website}, 0, QDialog::Accepted}, {End::saveByReturn, {website}, 0, QDialog::Accepted},
        {End::remove, {}, 1, QDialog::Accepted},      {End::cancel, {}, 0, QDialog::Rejected},
        {End::escape, {}, 0, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // The fixture's records are shared by all rounds, so they are cleared before each new
        // sheet.
        saved.clear();
        removed = 0;
        const auto view = sheet(website);
        // Both buttons are fetched while the sheet is open. Afterwards they are hidden, and button
        // would return null for them.
        SettingsActionButton* save = button(view.get(), "保存");
        QPushButton* remove = button<QPushButton>(view.get(), "移除此入口");
        switch (c.end) {
        case End::save:
            click(save);
            break;
        case End::saveByReturn:
            QTest::keyClick(field(view.get(), "entry-website-address"), Qt::Key_Return);
            break;
        case End::remove:
            click(remove);
            break;
        case End::cancel:
            click(button(view.get(), "取消"));
            break;
        case End::escape:
            QTest::keyClick(view.get(), Qt::Key_Escape);
            break;
        }
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->result(), c.result);
        // Nothing more reaches the caller once the sheet has ended.
        save->click();
        // QAbstractButton::click() does not need a visible widget, so these late clicks do reach
        // the buttons, which a closed sheet has to ignore.
        remove->click();
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(removed, c.removed);
    }
}

TEST_F(EntrySheet, WebAddressesShowTheHintOrTheErrorLine) {
    struct Case {
        QString address;
        bool canSave;
        QString line;
    };
    const Case cases[] = {
        {"", false, "可直接输入域名，自动补全 https://。"},
        {"example.com", true, "可直接输入域名，自动补全 https://。"},
        {"ftp://example.com", false, "请输入有效的 http 或 https 网页地址。"},
        {"https://exa mple.com", false, "请输入有效的 http 或 https 网页地址。"},
        {"https://user@example.com", false, "请输入有效的 http 或 https 网页地址。"},
        {"http://example.org/a", true, "可直接输入域名，自动补全 https://。"},
    };
    const auto view = sheet(std::nullopt);
    choosePage(view.get(), "网页");
    QLineEdit* address = field(view.get(), "entry-website-address");
    for (const Case& c : cases) {
        address->setText(c.address);
        EXPECT_EQ(button(view.get(), "保存")->isEnabled(), c.canSave) << c.address.toStdString();
        EXPECT_EQ(hint(view.get()), c.line) << c.address.toStdString();
    }

    // Return with an empty address turns the hint into the error line until an address is accepted.
    address->clear();
    // Return in the name field tries to save as well. The refused attempt keeps the sheet open and
    // is remembered, which is what now brings up the error line.
    QTest::keyClick(field(view.get(), "entry-website-name"), Qt::Key_Return);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->attemptedWebsiteSave());
    EXPECT_EQ(hint(view.get()), "请输入有效的 http 或 https 网页地址。");
    test::saveRender(view->grab().toImage(), "launch-item-picker-website-error");
    address->setText("Example.org/path");
    EXPECT_EQ(hint(view.get()), "可直接输入域名，自动补全 https://。");
    QTest::keyClick(address, Qt::Key_Return);
    // With the name field left alone, the host serves as the name. The scheme is put in front of
    // the address, and the capital E is kept in both.
    EXPECT_EQ(saved, (QList<LaunchItem>{{"Example.org", "https://Example.org/path", Kind::website}}));
}

TEST_F(EntrySheet, EveryPageKeepsItsChoiceAndSaveTakesTheShownOne) {
    const QString folder = world.world.desktop.root() + "/Work";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both rounds choose an application and then a folder; they differ just in the page shown when
    // saving. The first has to give the folder, the second the application, although the other
    // choice is still held.
    for (const bool backToApplication : {false, true}) {
        saved.clear();
        const auto view = sheet(std::nullopt);
        click(PickerWorld::row(view.get(), "Viewer"));
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(PickerWorld::row(view.get(), "Viewer")->symbolName(), "checkmark.circle.fill");
        // A chosen suggestion is not listed a second time.
        EXPECT_EQ(PickerWorld::shownRows(view.get()), (QStringList{"Editor", "Viewer"}));
        test::saveRender(view->grab().toImage(), "launch-item-picker-application");

        choosePage(view.get(), "文件夹");
        // The chosen application does not count here: saving depends on the page that is shown,
        // and this one has no folder yet.
        EXPECT_FALSE(button(view.get(), "保存")->isEnabled());
        world.panel->answer(QList<QUrl>{QUrl::fromLocalFile(folder)});
        click(button(view.get(), "选择文件夹…"));
        EXPECT_TRUE(test::findByAccessibleName(view.get(), "Work"));
        if (backToApplication) {
            choosePage(view.get(), "应用");
        }
        click(button(view.get(), "保存"));
        const LaunchItem expected = backToApplication ? LaunchItem{"Viewer", viewer, Kind::application}
                                                      : LaunchItem{"Work", folder, Kind::folder};
        EXPECT_EQ(saved, QList<LaunchItem>{expected});
    }
    // The panel keeps its requests across both rounds, so this is the one from the first sheet. No
    // folder had been chosen then, so no starting directory was given.
    const OpenPanelRequest request = world.panel->requests.first();
    EXPECT_EQ(request.title, "选择文件夹");
    EXPECT_EQ(request.prompt, "选择文件夹");
    EXPECT_TRUE(request.choosesDirectories);
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_EQ(request.startingDirectory, std::nullopt);
}

TEST_F(EntrySheet, TheFolderPanelStartsAtTheChosenFolderAndItsCancelChangesNothing) {
    const LaunchItem folder{"Work", world.world.desktop.root(), Kind::folder};
    const auto view = sheet(folder);
    // No answer was queued, so the panel returns nothing, as if cancelled. The request is still
    // recorded and shows that the current folder was passed as the start.
    click(button(view.get(), "更换文件夹…"));
    EXPECT_EQ(world.panel->requests.last().startingDirectory, folder.target);
    click(button(view.get(), "保存"));
    EXPECT_EQ(saved, QList<LaunchItem>{folder});
}

TEST_F(EntrySheet, ABrowsedApplicationIsListedFirstAndTicked) {
    // The entry lies outside the applications folder, so it cannot come in as a suggestion and has
    // to be browsed for.
    const QString outside =
        test::DesktopFixture::addEntry(world.world.desktop.root() + "/opt", "tool.desktop",
                                       "Name=Tool\nName[en]=Handy Tool\nExec=fixture-app");
    const QString nameless =
        test::DesktopFixture::write(world.world.desktop.root() + "/opt/broken.app.desktop", "not an entry");
    const auto view = sheet(std::nullopt);
    // A search is active on purpose. It would hide Handy Tool, so browsing has to clear it for the
    // new row to show.
    view->applications().setSearch("view");
    ASSERT_EQ(PickerWorld::shownRows(view.get()), QStringList{"Viewer"});

    world.panel->answer(QList<QUrl>{QUrl::fromLocalFile(outside)});
    click(button(view.get(), "浏览其他应用…"));
    EXPECT_EQ(world.panel->requests.last().prompt, "选择应用");
    EXPECT_EQ(view->applications().search(), "");
    EXPECT_EQ(PickerWorld::shownRows(view.get()), (QStringList{"Handy Tool", "Editor", "Viewer"}));
    EXPECT_EQ(PickerWorld::row(view.get(), "Handy Tool")->symbolName(), "checkmark.circle.fill");
    // The browsed application answers the search like the suggestions, by name or by path.
    view->applications().setSearch("/opt/");
    // The name Handy Tool does not contain this text, so the match can only come from the path.
    EXPECT_EQ(PickerWorld::shownRows(view.get()), QStringList{"Handy Tool"});
    view->applications().setSearch("edit");
    // Being ticked does not pin the row: the browsed application disappears when it does not match
    // the search.
    EXPECT_EQ(PickerWorld::shownRows(view.get()), QStringList{"Editor"});
    view->applications().setSearch("");

    // An entry without a readable name is named by its file.
    world.panel->answer(QList<QUrl>{QUrl::fromLocalFile(nameless)});
    click(button(view.get(), "浏览其他应用…"));
    // Just the last suffix is cut off, so broken.app.desktop becomes broken.app. The choice is
    // accepted although the file holds no readable entry.
    EXPECT_EQ(view->draft().application, (LaunchItem{"broken.app", nameless, Kind::application}));
    // A cancelled panel keeps the choice.
    click(button(view.get(), "浏览其他应用…"));
    // The saved item shows that the third click, for which no answer was queued, left the earlier
    // choice in place.
    click(button(view.get(), "保存"));
    EXPECT_EQ(saved, (QList<LaunchItem>{{"broken.app", nameless, Kind::application}}));
}

TEST_F(EntrySheet, SavingAnApplicationFillsTheSlotThroughTheStore) {
    const Direction direction = Direction::southWest;
    // Built by hand because the sheet helper merely records what is saved, while here the callback
    // has to write to the store.
    auto view = std::make_unique<LaunchItemPickerView>(
        *world.store, direction, world.store->config().slots[direction.rawValue()],
        [this, direction](const LaunchItem& item) {
            // The slot is changed in a copy and the whole configuration handed back, so the other
            // slots keep their values and the store learns of the change through setConfig.
            Configuration config = world.store->config();
            config.slots[direction.rawValue()] = item;
            world.store->setConfig(config);
        },
        [] {}, world.panel);
    view->show();
    ASSERT_TRUE(test::waitUntil([&] { return PickerWorld::row(view.get(), "Editor") != nullptr; }));
    click(PickerWorld::row(view.get(), "Editor"));
    click(button(view.get(), "保存"));

    const LaunchItem expected{"Editor", editor, Kind::application};
    EXPECT_EQ(world.store->config().slots[direction.rawValue()], expected);
    // The file is polled because the write may come after setConfig has returned. Finding the
    // entry's path in it shows that the choice reached the disk, not just memory.
    ASSERT_TRUE(test::waitUntil([&] {
        QFile file(world.world.settingsPath());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(editor.toUtf8());
    }));
}

} // namespace
} // namespace corvelle
