/*
 * Checks the simulated workspace: launching, activating and hiding applications, opening URLs, and
 * scripted failures. The fixture supplies a desktop for the entries, a state folder and a
 * workspace on it, and its helper turns the callback-style launch into a call that returns the
 * error. Tests compare the resulting state and the recorded events, because a refused action must
 * leave neither a change nor an event. The last test reaches the same recording through a whole
 * Platform.
 */
#include "Platform.h"
#include "Simulated/SimulatedWorkspace.h"

#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace corvelle {

// Found by argument-dependent lookup, so it lives beside the type rather than in the unnamed namespace.
inline void PrintTo(const SimulatedWorkspace::Event& event, std::ostream* os) {
    *os << event.action.toStdString() << " " << event.target.toStdString();
}

namespace {

RunningApplication runningApplication(qint64 pid, const QString& bundlePath) {
    RunningApplication application;
    application.processIdentifier = pid;
    application.bundleURL = QUrl::fromLocalFile(bundlePath);
    return application;
}

class SimulatedWorkspaceTest : public testing::Test {
protected:
    void SetUp() override { test::ensureGuiApplication(); }

    // Launches and runs the event loop until the completion has come. The outer optional tells
    // whether it came, the inner one holds the error, so success is an outer value with an empty
    // inside. A timeout also returns nullopt, but the failed expectation has then marked the test.
    std::optional<QString> openApplication(const QString& path) {
        std::optional<std::optional<QString>> result;
        workspace.openApplication(QUrl::fromLocalFile(path), [&](const std::optional<QString>& error) {
            // A second completion for the same launch would find the result already set and fail
            // here.
            EXPECT_FALSE(result.has_value());
            result = error;
        });
        EXPECT_FALSE(result.has_value()) << "the completion comes later, as on a real desktop";
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }

    test::DesktopFixture desktop;
    // Must stand before workspace, which is built from its path and destroyed before the folder
    // goes.
    test::TempDir state;
    SimulatedWorkspace workspace{state.path()};
};

TEST_F(SimulatedWorkspaceTest, LaunchingStartsAnApplicationOnceAndThenActivatesIt) {
    const QString entry =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "org.example.App.desktop", "");
    EXPECT_EQ(openApplication(entry), std::nullopt);
    ASSERT_EQ(workspace.runningApplications().size(), 1);
    const RunningApplication launched = workspace.runningApplications().front();
    // The identifier is the entry's file name without ".desktop".
    EXPECT_EQ(launched.bundleIdentifier, QStringLiteral("org.example.App"));
    EXPECT_EQ(workspace.frontmostApplication(), launched);

    EXPECT_TRUE(workspace.hide(launched));
    EXPECT_TRUE(workspace.isHidden(launched));
    // Nothing else is running, so hiding the front application leaves none in front.
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);

    // Opening a running application starts no second one; it is shown again, comes to the front
    // and is recorded as "activate".
    EXPECT_EQ(openApplication(entry), std::nullopt);
    EXPECT_EQ(workspace.runningApplications().size(), 1);
    EXPECT_FALSE(workspace.isHidden(launched));
    EXPECT_EQ(workspace.frontmostApplication(), launched);

    const QList<SimulatedWorkspace::Event> expected{{"launch", entry}, {"hide", entry}, {"activate", entry}};
    EXPECT_EQ(workspace.events(), expected);
    // Compares exact bytes: one JSON object per line, action before target, each line ended by a
    // newline.
    EXPECT_EQ(test::readAll(state.file(SimulatedWorkspace::eventsFileName())),
              QByteArray("{\"action\":\"launch\",\"target\":\"" + entry.toUtf8() +
                         "\"}\n"
                         "{\"action\":\"hide\",\"target\":\"" +
                         entry.toUtf8() +
                         "\"}\n"
                         "{\"action\":\"activate\",\"target\":\"" +
                         entry.toUtf8() + "\"}\n"));
}

TEST_F(SimulatedWorkspaceTest, ScriptedFailuresAndRefusals) {
    const QString entry = test::DesktopFixture::addEntry(desktop.systemApplications(), "broken.desktop", "");
    workspace.setLaunchError(entry, "启动失败");
    // The scripted error arrives through the completion, and the application does not count as
    // running.
    EXPECT_EQ(openApplication(entry), QStringLiteral("启动失败"));
    EXPECT_TRUE(workspace.runningApplications().isEmpty());

    workspace.setOpenRefused(QUrl("https://refused.example/"));
    EXPECT_FALSE(workspace.open(QUrl("https://refused.example/")));
    // Refused without being scripted, unlike the address above.
    EXPECT_FALSE(workspace.open(QUrl("ssh://host.example/")));
    EXPECT_TRUE(workspace.open(QUrl("https://accepted.example/")));

    const RunningApplication other = runningApplication(7, "/elsewhere/other.desktop");
    // Placed directly in the list, so no launch is recorded for it.
    workspace.setRunningApplications({other});
    workspace.setFrontmostApplication(7);
    workspace.setHideRefused(true);
    EXPECT_FALSE(workspace.hide(other));
    EXPECT_FALSE(workspace.isHidden(other));
    EXPECT_EQ(workspace.frontmostApplication(), other);
    // Process 8 is not among the running applications, which is enough to count as terminated.
    EXPECT_TRUE(workspace.isTerminated(runningApplication(8, "/elsewhere/gone.desktop")));

    // The failed launch, both refused URLs and the refused hide left no event; only the accepted
    // URL did.
    EXPECT_EQ(workspace.events(), (QList<SimulatedWorkspace::Event>{{"open", "https://accepted.example/"}}));
}

} // namespace
} // namespace corvelle

namespace corvelle {
namespace {

TEST(SimulatedPlatform, WorkspaceRecordsInTheStateFolder) {
    const test::TempDir state;
    const Platform platform = Platform::simulated(state.path());
    ASSERT_TRUE(platform.workspace);
    EXPECT_TRUE(platform.workspace->open(QUrl("https://example.com/")));
    EXPECT_EQ(test::readAll(state.file(SimulatedWorkspace::eventsFileName())),
              QByteArray("{\"action\":\"open\",\"target\":\"https://example.com/\"}\n"));
}

} // namespace
} // namespace corvelle
