/*
 * Checks the model behind the application picker: how its list grows during a load, what it
 * excludes, how it searches, and how the selection follows the list. A load shows running
 * applications at once, adds the default browser when that is known, and ends with the whole
 * index. Tests that need the states in between call holdBack on the workspace before load and
 * release afterwards; the others use loaded, which waits for the end. Browsing is tested apart
 * from this, through a scripted panel that records its requests.
 */
#include "applications/ApplicationPickerModel.h"
#include "applications/PickerTestSupport.h"

#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace corvelle {
namespace {

// Keeps the order of the items, so comparisons made with it check the order as well as the
// members.
QStringList names(const QList<LaunchItem>& items) {
    QStringList result;
    for (const LaunchItem& item : items) {
        result.append(item.name);
    }
    return result;
}

// Sets up five entries that share one program, with the editor running and the browser as default.
// The other three can be found only through the index, so their presence in a list shows that the
// index has answered.
class PickerModel : public testing::Test {
protected:
    PickerModel() {
        desktop.addProgram("fixture-app");
        editor = entry("org.example.Editor.desktop", "Name=Editor");
        browser = entry("browser.desktop", "Name=Browser");
        cafe = entry("cafe.desktop", "Name=Café Noir");
        chess = entry("games/chess.desktop", "Name=Chess");
        terminal = entry("terminal.desktop", "Name=Terminal");
        workspace->setRunningApplications({RunningApplication{1, std::nullopt, QUrl::fromLocalFile(editor),
                                                              std::nullopt, ActivationPolicy::regular}});
        workspace->setDefaultWebBrowser(QUrl::fromLocalFile(browser));
    }
    // A test that stops at a failed assertion may leave the workspace held back; releasing it here
    // lets pending work go on.
    ~PickerModel() override { workspace->release(); }

    // The Exec line is appended here because each entry needs a program that exists; the caller
    // passes only what differs. The returned path is what an item's target is compared with.
    QString entry(const QString& file, const QString& lines) {
        return test::DesktopFixture::addEntry(desktop.systemApplications(), file,
                                              lines + "\nExec=fixture-app");
    }
    // Loads to the end and returns the list.
    QStringList loaded(ApplicationPickerModel& model, const QList<LaunchItem>& excluding = {}) {
        QCoro::Task<> task = model.load(excluding);
        // A fatal assertion needs a function that returns void, so a load that never ends is
        // reported here and the list is returned as it stands.
        EXPECT_TRUE(test::waitUntil([&] { return task.isReady(); }));
        return names(model.applications());
    }
    // The fixed name belongs to none of the entries, so an exclusion can match only through the
    // path.
    static LaunchItem application(const QString& path) {
        return LaunchItem{QStringLiteral("Excluded"), path, LaunchItem::Kind::application};
    }

    // Declared before the workspace, so the desktop is set up first and taken down last.
    test::DesktopFixture desktop;
    std::shared_ptr<test::PickerWorkspace> workspace = std::make_shared<test::PickerWorkspace>();
    QString editor, browser, cafe, chess, terminal;
};

TEST_F(PickerModel, ShowsTheSeedAtOnceThenTheWholeIndex) {
    // Must come before load, or the index could answer before the two shorter lists have been
    // seen.
    workspace->holdBack();
    ApplicationPickerModel model(workspace, {"en"});
    EXPECT_TRUE(model.loading());
    QCoro::Task<> task = model.load({});

    // The default browser is asked for apart from the rest and joins once the desktop has named it.
    EXPECT_EQ(names(model.applications()), QStringList{"Editor"});
    ASSERT_TRUE(test::waitUntil([&] { return model.applications().size() == 2; }));
    EXPECT_EQ(names(model.applications()), (QStringList{"Editor", "Browser"}));
    EXPECT_TRUE(model.loading());
    workspace->release();
    ASSERT_TRUE(test::waitUntil([&] { return task.isReady(); }));
    // Running, then fallback, then the rest of the index by path.
    EXPECT_EQ(names(model.applications()),
              (QStringList{"Editor", "Browser", "Café Noir", "Chess", "Terminal"}));
    // Chess lies in a subfolder and is still sorted by its whole path: games/chess.desktop falls
    // between cafe.desktop and terminal.desktop.
    EXPECT_EQ(model.applications()[3].target, chess);
    EXPECT_FALSE(model.loading());
}

TEST_F(PickerModel, AnAnswerAfterTheSheetClosedIsDropped) {
    // The answer is released only after the cancel or the destruction. In both rounds the task
    // must still finish, and in the second it must do so without touching the model, which is
    // gone.
    for (const bool destroyed : {false, true}) {
        workspace->holdBack();
        auto model = std::make_unique<ApplicationPickerModel>(workspace, QStringList{"en"});
        QCoro::Task<> task = model->load({});
        if (destroyed) {
            model.reset();
        } else {
            model->cancelLoad();
        }
        workspace->release();
        ASSERT_TRUE(test::waitUntil([&] { return task.isReady(); }));
        if (model) {
            // Only the editor, listed at once from the running applications, is there: the later
            // answers were dropped. Loading stays true because the load was given up and not
            // completed.
            EXPECT_EQ(names(model->applications()), QStringList{"Editor"});
            EXPECT_TRUE(model->loading());
        }
    }
}

TEST_F(PickerModel, ExcludesByIdentifierOrByResolvedPath) {
    // The same desktop-file name elsewhere carries the same identifier.
    const QString copy = test::DesktopFixture::addEntry(
        desktop.root() + "/elsewhere", "org.example.Editor.desktop", "Name=Other Editor\nExec=fixture-app");
    // A link whose entry cannot be read still points at the entry it resolves to.
    const QString link = desktop.root() + "/cafe-link.desktop";
    ASSERT_TRUE(QFile::link(cafe, link));
    workspace->setUnreadable(link);
    // Nothing exists at this path, so there is no entry to read and no link to resolve. Sharing a
    // file name with the listed terminal is not enough, and Terminal stays in the list.
    const QString gone = desktop.root() + "/gone/terminal.desktop";

    ApplicationPickerModel model(workspace, {"en"});
    EXPECT_EQ(loaded(model, {application(copy), application(link), application(gone)}),
              (QStringList{"Browser", "Chess", "Terminal"}));
}

TEST_F(PickerModel, SearchIgnoresCaseAndAccentsAndLooksIntoPaths) {
    ApplicationPickerModel model(workspace, {"en"});
    loaded(model);
    const QStringList all{"Editor", "Browser", "Café Noir", "Chess", "Terminal"};
    struct Case {
        QString search;
        QStringList found;
    };
    // The accent typed as a separate combining character must match the single-character spelling.
    // "games" occurs only in the folder of Chess and "org.example" only in the file name of
    // Editor, so both are found through the path. The single space is not trimmed: it finds the
    // one application that contains a space.
    const Case cases[] = {
        {"", all},
        {"cafe", {"Café Noir"}},
        {"CAFÉ NO", {"Café Noir"}},
        {"Cafe\u0301", {"Café Noir"}},
        {"termINAL", {"Terminal"}},
        {"games", {"Chess"}},
        {"org.example", {"Editor"}},
        {" ", {"Café Noir"}},
        {"Safari", {}},
    };
    for (const Case& c : cases) {
        model.setSearch(c.search);
        EXPECT_EQ(names(model.visibleApplications()), c.found) << c.search.toStdString();
        // The search narrows visibleApplications only; the full list must stay as loaded.
        EXPECT_EQ(names(model.applications()), all);
    }
}

TEST_F(PickerModel, SelectedURLsFollowTheListAndTheSelectionShrinksWithIt) {
    // A running copy of the editor outside the folders is listed until the index puts the used one first.
    const QString copy = test::DesktopFixture::addEntry(
        desktop.root() + "/elsewhere", "org.example.Editor.desktop", "Name=Running Editor\nExec=fixture-app");
    workspace->setRunningApplications({RunningApplication{1, std::nullopt, QUrl::fromLocalFile(copy),
                                                          std::nullopt, ActivationPolicy::regular}});
    // This record makes the index put the editor from the applications folder first. It has the
    // same identifier as the running copy and therefore replaces it instead of being listed beside
    // it.
    desktop.writeRecentlyUsed(
        {{"org.example.Editor", "'fixture-app %u'", QDateTime::currentDateTimeUtc(), 2}});
    workspace->holdBack();
    ApplicationPickerModel model(workspace, {"en"});
    QCoro::Task<> task = model.load({});
    ASSERT_TRUE(test::waitUntil([&] { return model.applications().size() == 2; }));
    ASSERT_EQ(names(model.applications()), (QStringList{"Running Editor", "Browser"}));
    model.setSelection({browser, copy});
    // The selection is a set without order, so the URLs take theirs from the list, where the copy
    // comes before the browser.
    EXPECT_EQ(model.selectedURLs(), (QList<QUrl>{QUrl::fromLocalFile(copy), QUrl::fromLocalFile(browser)}));

    workspace->release();
    ASSERT_TRUE(test::waitUntil([&] { return task.isReady(); }));
    ASSERT_EQ(names(model.applications()),
              (QStringList{"Editor", "Browser", "Café Noir", "Chess", "Terminal"}));
    // The copy's path has left the list and so leaves the selection. The editor that took its
    // place does not inherit the tick, because the selection holds paths and not identifiers.
    EXPECT_EQ(model.selection(), QSet<QString>{browser});

    model.setSelection({terminal, editor, cafe});
    // List positions 0, 2 and 4, although the terminal was named first.
    EXPECT_EQ(model.selectedURLs(), (QList<QUrl>{QUrl::fromLocalFile(editor), QUrl::fromLocalFile(cafe),
                                                 QUrl::fromLocalFile(terminal)}));
}

TEST_F(PickerModel, BrowsingAsksForApplicationEntriesInTheApplicationsFolder) {
    test::ScriptedOpenPanel panel;
    // Only one answer is queued, so the second browse below gets none and returns nullopt, as
    // after a cancel.
    panel.answer(QList<QUrl>{QUrl::fromLocalFile(cafe), QUrl::fromLocalFile(chess)});
    EXPECT_EQ(ApplicationPickerModel::browse(panel, true, nullptr),
              (QList<QUrl>{QUrl::fromLocalFile(cafe), QUrl::fromLocalFile(chess)}));
    EXPECT_EQ(ApplicationPickerModel::browse(panel, false, nullptr), std::nullopt);

    ASSERT_EQ(panel.requests.size(), 2);
    for (const OpenPanelRequest& request : panel.requests) {
        EXPECT_EQ(request.title, QStringLiteral("选择应用"));
        EXPECT_FALSE(request.choosesDirectories);
        EXPECT_EQ(request.nameFilters, QStringList{"*.desktop"});
    }
    EXPECT_EQ(panel.requests[0].prompt, QStringLiteral("添加应用"));
    EXPECT_TRUE(panel.requests[0].allowsMultipleSelection);
    EXPECT_EQ(panel.requests[1].prompt, QStringLiteral("选择应用"));
    EXPECT_FALSE(panel.requests[1].allowsMultipleSelection);

    // The user's own folder when there is one, else the system's.
    EXPECT_EQ(panel.requests[0].startingDirectory, ApplicationPickerModel::applicationsFolder());
    ASSERT_TRUE(QDir().mkpath(desktop.userApplications()));
    EXPECT_EQ(ApplicationPickerModel::applicationsFolder(), desktop.userApplications());
    // The folder is looked up afresh on each call, so removing it is enough to bring back the
    // system's.
    ASSERT_TRUE(QDir(desktop.userApplications()).removeRecursively());
    EXPECT_EQ(ApplicationPickerModel::applicationsFolder(), QStringLiteral("/usr/share/applications"));
}

} // namespace
} // namespace corvelle
