/*
 * Clicks the login-at-start switch of the general page and compares what it shows with the login
 * item behind it. The first tests use a simulated item whose status and failure are set through
 * the world's state path, the next two put an XDG autostart item writing below a temporary folder
 * in its place, and the last runs the switch in a child process under another user id. A login
 * item has to be prepared before open(), because the page reads it while being built. Failures
 * reach the user as the store's message in an alert over the sheet.
 */
#include "EventLoopWait.h"
#include "Linux/DesktopEntry.h"
#include "Linux/XdgAutostartLoginItem.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedLoginItem.h"
#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsToggle.h"
#include "preferences/GeneralSettingsPage.h"
#include "preferences/PreferencesWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace corvelle {
namespace {

using Status = LoginItem::Status;
using test::PreferencesWorld;
using test::waitUntil;

struct LoginWorld : PreferencesWorld {
    // The general page of a shown sheet.
    GeneralSettingsPage* open() {
        // The view goes into the member before its page is handed out; held in a local it would be
        // destroyed on return and leave the caller a dangling page. A page of another type gives
        // null.
        view = showView(PreferencesSection::general);
        return qobject_cast<GeneralSettingsPage*>(view->page());
    }
    std::size_t preferencesCalls() const { return storeWorld.analytics->preferences.size(); }
    // The alert over the sheet, once it is on screen.
    NoticeSheet* alert() {
        // Existence alone is not enough, since an alert can be created before it is on screen. On
        // timeout the result is null, so callers assert on it before reading the text.
        return waitUntil([&] { return alerts.alert() != nullptr && alerts.alert()->isVisible(); })
                   ? alerts.alert()
                   : nullptr;
    }

    // As a member of the derived struct the view is destroyed before the store and platform in the
    // base, which it refers to.
    std::unique_ptr<PreferencesView> view;
};

TEST(LoginAtStart, TheSwitchShowsWhatTheDesktopReportsAfterEachChange) {
    LoginWorld world;
    SimulatedLoginItem::setStatus(world.state(), Status::enabled);
    GeneralSettingsPage* page = world.open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->loginToggle()->isChecked()) << "read when the sheet is built";
    EXPECT_FALSE(page->approvalRow()->isVisible());

    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    // A second item built on the same state path reads the status, so this checks the stored
    // registration and not a copy held by the page.
    EXPECT_EQ(SimulatedLoginItem(world.state()).status(), Status::notRegistered);
    EXPECT_FALSE(page->loginToggle()->isChecked());
    EXPECT_EQ(world.preferencesCalls(), 1u);
    EXPECT_EQ(world.storeWorld.analytics->preferences.back(), world.store->config());

    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_EQ(SimulatedLoginItem(world.state()).status(), Status::enabled);
    EXPECT_TRUE(page->loginToggle()->isChecked());
    EXPECT_EQ(world.preferencesCalls(), 2u);
    EXPECT_EQ(world.store->message(), std::nullopt);
}

TEST(LoginAtStart, ARegistrationWaitingForApprovalShowsTheHintUntilItIsGiven) {
    LoginWorld world;
    // This sets only the outcome of the coming registration, so the switch still starts off and
    // the click is what leads to the waiting state.
    SimulatedLoginItem::setStatusAfterRegistering(world.state(), Status::requiresApproval);
    GeneralSettingsPage* page = world.open();
    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_FALSE(page->loginToggle()->isChecked()) << "waiting is no failure, and not on either";
    EXPECT_TRUE(page->approvalRow()->isVisible());
    EXPECT_EQ(world.store->message(), std::nullopt);
    EXPECT_EQ(world.preferencesCalls(), 1u);

    QTest::mouseClick(page->openSettingsButton(), Qt::LeftButton);
    ASSERT_FALSE(world.storeWorld.workspace->events().isEmpty());
    // The simulated item's settings location is its own state path, so the workspace records an
    // "open" of that path as a file URL.
    EXPECT_EQ(
        world.storeWorld.workspace->events().back(),
        (SimulatedWorkspace::Event{QStringLiteral("open"), QUrl::fromLocalFile(world.state()).toString()}));

    // Approved in the desktop's settings; coming back to any window of the program shows it.
    SimulatedLoginItem::setStatus(world.state(), Status::enabled);
    // Changing the status does not move the switch by itself. Checking this first shows that the
    // change of key window on the next line causes the new reading.
    EXPECT_FALSE(page->loginToggle()->isChecked());
    world.focus().setKeyWindow(world.view->windowHandle());
    EXPECT_TRUE(page->loginToggle()->isChecked());
    EXPECT_FALSE(page->approvalRow()->isVisible());
}

TEST(LoginAtStart, AFailedChangeSaysWhyAndTheSwitchKeepsTheRealState) {
    LoginWorld world;
    SimulatedLoginItem::setStatus(world.state(), Status::enabled);
    // The failure concerns the request, not the status: the item stays enabled, so switching off
    // ends with the switch on again, and this reason appears after the alert's prefix.
    SimulatedLoginItem::setFailure(world.state(), QStringLiteral("桌面拒绝了请求"));
    GeneralSettingsPage* page = world.open();
    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_TRUE(page->loginToggle()->isChecked()) << "still registered";
    EXPECT_EQ(world.preferencesCalls(), 1u);
    NoticeSheet* alert = world.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), world.view.get());
    EXPECT_EQ(alert->text(), QStringLiteral("登录启动设置失败：桌面拒绝了请求"));
}

// The desktop's own login item in a configuration folder of the test's.
struct AutostartWorld : LoginWorld {
    // Replaces the platform's login item while no page exists yet. A given write function takes
    // the place of the item's own file writing, which lets a test make the write fail.
    explicit AutostartWorld(XdgAutostartLoginItem::WriteFile write = {}) {
        QProcessEnvironment variables;
        variables.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        auto login = std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::configHome(variables),
                                                             executable, std::move(write));
        // Read before the move below, after which login is null.
        entry = login->entryPath();
        platform().loginItem = std::move(login);
    }

    test::TempDir config;
    // The space and the dollar sign both need quoting or escaping in the Exec line of a desktop
    // entry. Read back, the path must be one argument with the dollar sign intact.
    QString executable = QStringLiteral("/opt/My Apps/$corvelle");
    QString entry;
};

TEST(LoginAtStart, InAnXdgConfigFolderOnWritesTheEntryAndOffRemovesIt) {
    AutostartWorld world;
    GeneralSettingsPage* page = world.open();
    EXPECT_FALSE(page->loginToggle()->isChecked());
    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_TRUE(page->loginToggle()->isChecked());
    EXPECT_EQ(world.entry,
              world.config.path() + QStringLiteral("/autostart/com.marrowfell.corvelle.desktop"));
    const std::optional<DesktopEntry> entry = DesktopEntry::read(world.entry);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->execArguments(), QStringList{world.executable});

    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_FALSE(page->loginToggle()->isChecked());
    // Off deletes the file; an entry left behind but marked as disabled would fail here.
    EXPECT_FALSE(QFileInfo::exists(world.entry));
    EXPECT_EQ(world.preferencesCalls(), 2u);
}

TEST(LoginAtStart, AnUnwritableAutostartFolderShowsTheReason) {
    // Throwing from the writer gives the same failure under any user, including root, whom folder
    // permissions would not stop.
    AutostartWorld world([](const QString& path, const QByteArray&) { throw FileError(path, EACCES); });
    GeneralSettingsPage* page = world.open();
    QTest::mouseClick(page->loginToggle(), Qt::LeftButton);
    EXPECT_FALSE(page->loginToggle()->isChecked());
    EXPECT_EQ(world.preferencesCalls(), 1u);
    NoticeSheet* alert = world.alert();
    ASSERT_NE(alert, nullptr);
    // The reason is the entry's path, a colon and the system's text for EACCES. That text comes in
    // the locale's encoding, hence the conversion.
    EXPECT_EQ(alert->text(), QStringLiteral("登录启动设置失败：") + world.entry + QStringLiteral(": ") +
                                 QString::fromLocal8Bit(std::strerror(EACCES)));
}

TEST(LoginAtStart, AnUnwritableAutostartFolderForAnUnprivilegedUser) {
    // Only a privileged process can take on another user id, so the test is skipped for an
    // ordinary user.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the switch as another user";
    }
    test::TempDir root;
    const QString config = root.file(QStringLiteral("config"));
    const QString work = root.file(QStringLiteral("work"));
    // Created by root with mode 0755, the autostart folder can be listed but not written by the
    // probe's user.
    AtomicFile::createDirectories(config + QStringLiteral("/autostart"), 0755);
    AtomicFile::createDirectories(work, 0777);
    // The probe's user may pass through, and write its own store, but not the autostart folder.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);

    QProcess probe;
    probe.setProgram(QStringLiteral("setpriv"));
    // setpriv drops user, group and supplementary groups, then starts this same test program with
    // three arguments. With the program name that makes the argc of 4 the probe looks for.
    probe.setArguments({QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                        QStringLiteral("--login-item-probe"), config, work});
    probe.start();
    // This also fails when setpriv cannot be started, since waitForFinished then returns false.
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QByteArray output = probe.readAllStandardOutput();
    ASSERT_TRUE(output.contains('{')) << output.toStdString();
    // Skips whatever was printed before the report by starting at the last brace. This relies on
    // the report being a flat object; a nested one would be cut in the middle.
    const QJsonObject report = QJsonDocument::fromJson(output.sliced(output.lastIndexOf('{'))).object();
    const QString message = report.value(QStringLiteral("message")).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("登录启动设置失败："))) << message.toStdString();
    EXPECT_TRUE(message.contains(config + QStringLiteral("/autostart"))) << message.toStdString();
    // The default of true makes a missing field fail the check, where false would let it pass
    // unnoticed.
    EXPECT_FALSE(report.value(QStringLiteral("loginEnabled")).toBool(true));
    EXPECT_FALSE(report.value(QStringLiteral("entryWritten")).toBool(true));
    // Hidden files are listed too, so a temporary file left by the failed write would show up.
    EXPECT_EQ(QDir(config + QStringLiteral("/autostart"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

} // namespace
} // namespace corvelle
