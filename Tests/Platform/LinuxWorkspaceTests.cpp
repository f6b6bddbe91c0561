/*
 * Checks how the workspace launches applications, opens URLs, finds the default browser and loads
 * icons when there are no windows to look at. Outside tools such as gio and xdg-open are replaced
 * by scripts that record their arguments and exit with a chosen code and output, so the tests see
 * exactly what would be run. Launches report back through a callback and tools run as separate
 * processes, so the tests wait on the event loop before they compare.
 */
#include "Linux/LinuxWorkspace.h"

#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// A stand-in for a desktop tool: writes its arguments, one a line, to a file and exits with the given code.
QString addRecordingTool(test::DesktopFixture& desktop, const QString& name, int exitCode,
                         const QByteArray& output = {}) {
    const QString record = desktop.root() + "/" + name + ".args";
    // The output serves as the format of the script's second printf, so a backslash followed by n
    // in it prints a newline. It must hold no single quote or percent sign.
    desktop.addProgram(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\nprintf '" +
                                 output + "'\nexit " + QByteArray::number(exitCode) + "\n");
    return record;
}

// A missing record reads as an empty list, so callers can poll until the tool has written. Empty
// arguments are skipped and would not show.
QStringList recordedArguments(const QString& record) {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class LinuxWorkspaceWithoutWindows : public testing::Test {
protected:
    void SetUp() override { test::ensureGuiApplication(); }

    // Turns the asynchronous launch into a plain result: it waits for the completion, then returns
    // its error, where no value means success. The callback writes to locals, so the wait has to
    // come before the return.
    std::optional<QString> launch(const QString& path) {
        bool done = false;
        std::optional<QString> error;
        workspace.openApplication(QUrl::fromLocalFile(path), [&](const std::optional<QString>& result) {
            EXPECT_FALSE(done) << "completion called twice";
            done = true;
            error = result;
        });
        EXPECT_TRUE(test::waitUntil([&] { return done; }));
        return error;
    }

    // Declared ahead of the workspace, so the fixture is set up first and torn down last.
    test::DesktopFixture desktop;
    LinuxWorkspace workspace{nullptr};
};

TEST_F(LinuxWorkspaceWithoutWindows, LaunchesEntriesThroughGioWithTheEntryPath) {
    const QString record = addRecordingTool(desktop, "gio", 0);
    // The space in the file name shows that the path reaches gio as one argument.
    const QString entry =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "My App.desktop", "Exec=x");
    EXPECT_EQ(launch(entry), std::nullopt);
    EXPECT_EQ(recordedArguments(record), (QStringList{"launch", entry}));
}

TEST_F(LinuxWorkspaceWithoutWindows, LaunchFailuresGiveOurOwnText) {
    const QString entry =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "app.desktop", "Exec=x");
    // Replaces the tool with one that fails and prints text; the exact comparison below proves
    // that none of this text is passed on.
    addRecordingTool(desktop, "gio", 2, "gio: tool output that must not reach the user");
    EXPECT_EQ(launch(entry), QStringLiteral("系统未能启动这个应用。"));

    test::ScopedEnvironment environment;
    // With PATH naming a missing folder, gio cannot be found, which has to give a different
    // message from a gio that ran and failed.
    environment.set("PATH", desktop.root() + "/no-such-folder");
    EXPECT_EQ(launch(entry), QStringLiteral("找不到启动应用所需的 gio 程序。"));
}

TEST_F(LinuxWorkspaceWithoutWindows, OpensFilesWebPagesAndMailOnlyAsUrls) {
    const QString record = addRecordingTool(desktop, "xdg-open", 0);
    const QString folder = desktop.root() + "/-My Folder";
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        QUrl url;
        bool opened;
        QString argument;
    };
    // Only local files, http, https and mailto are opened. The tool gets the encoded form, so a
    // space arrives as %20, and QUrl lowers the scheme, so HTTP counts as http. Other schemes and
    // an empty URL return false.
    const Case cases[] = {
        {QUrl::fromLocalFile(folder), true, QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)},
        {QUrl("https://example.com/a b?q=1"), true, "https://example.com/a%20b?q=1"},
        {QUrl("HTTP://example.com/"), true, "http://example.com/"},
        {QUrl("mailto:help@example.com?subject=a b"), true, "mailto:help@example.com?subject=a%20b"},
        {QUrl("ftp://example.com/"), false, {}},
        {QUrl("javascript:alert(1)"), false, {}},
        {QUrl("x-scheme-handler:run"), false, {}},
        {QUrl(), false, {}},
    };
    for (const Case& c : cases) {
        // Without this, the wait below would be satisfied by the arguments of the row before.
        QFile::remove(record);
        EXPECT_EQ(workspace.open(c.url), c.opened) << c.url.toString().toStdString();
        if (c.opened) {
            EXPECT_TRUE(test::waitUntil([&] { return !recordedArguments(record).isEmpty(); }));
            EXPECT_EQ(recordedArguments(record), QStringList{c.argument});
        }
    }
}

TEST_F(LinuxWorkspaceWithoutWindows, DefaultBrowserIsTheEntryXdgSettingsNames) {
    const QString browser =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "org.example.Browser.desktop", "Exec=b");
    const QString record = addRecordingTool(desktop, "xdg-settings", 0, "org.example.Browser.desktop\\n");
    EXPECT_EQ(workspace.defaultWebBrowser(), QUrl::fromLocalFile(browser));
    EXPECT_EQ(recordedArguments(record), (QStringList{"get", "default-web-browser"}));

    // An answer counts only if it is the id of an entry that can be found; an unknown id, a path
    // leading out of the folders and no answer give nothing.
    for (const QByteArray& answer : QList<QByteArray>{"unknown.desktop\\n", "../../etc/x.desktop", ""}) {
        addRecordingTool(desktop, "xdg-settings", 0, answer);
        EXPECT_EQ(workspace.defaultWebBrowser(), std::nullopt) << answer.constData();
    }
    // The id is valid here, so it is the exit code alone that voids the answer.
    addRecordingTool(desktop, "xdg-settings", 1, "org.example.Browser.desktop\\n");
    EXPECT_EQ(workspace.defaultWebBrowser(), std::nullopt);
}

TEST_F(LinuxWorkspaceWithoutWindows, WithoutAnX11SessionNothingRunsAndNothingIsInFront) {
    EXPECT_TRUE(workspace.runningApplications().isEmpty());
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    RunningApplication application;
    application.bundleURL = QUrl::fromLocalFile("/x.desktop");
    EXPECT_FALSE(workspace.hide(application));
    EXPECT_FALSE(workspace.isHidden(application));
    // An application that cannot be found running counts as terminated, in line with the empty
    // list above.
    EXPECT_TRUE(workspace.isTerminated(application));
}

TEST_F(LinuxWorkspaceWithoutWindows, IconOfAnEntryIsItsOwnIcon) {
    const QString iconPath = desktop.addIcon("fixture", QColor(10, 200, 30));
    const QString entry = test::DesktopFixture::addEntry(desktop.systemApplications(), "icon.desktop",
                                                         "Exec=x\nIcon=" + iconPath);
    const QIcon icon = workspace.icon(entry);
    ASSERT_FALSE(icon.isNull());
    // The middle of the 16 by 16 image is sampled, away from the edges, where scaling could blend
    // the colour.
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(10, 200, 30));
}

} // namespace
} // namespace corvelle
