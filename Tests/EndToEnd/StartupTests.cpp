/*
 * Takes the real executable through its ways of starting and ending: first and later starts,
 * second copies, a crash, a missing tray and the watchdog arguments. The tests judge it by exit
 * codes, windows and the files in the Machine's data folder, often by planting or removing a file
 * and seeing whether the program deletes it, writes it or leaves it alone. A WindowWatcher has to
 * exist before the run whose windows it counts. waitUntilRunning() has to succeed before a signal
 * is sent or a second copy started.
 */
#include "ProgramRun.h"
#include "Simulated/SimulatedSystemTray.h"
#include "TempDir.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace corvelle::test {
namespace {

// The main window's title.
const QString mainWindow = QStringLiteral("^Corvelle$");

// A missing file gives the same empty result as an empty one. Parsed as JSON, neither is an
// object, so the settings checks fail on both.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder with its content.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Folders are listed too, with empty content because they cannot be opened as files. A new
    // empty folder or a hidden file therefore makes two snapshots differ as well.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), contents(path));
    }
    return files;
}

// The window is awaited first, as the sign that the start got far enough for the settings file to
// be there. The launch record is polled for separately, so it may reach the disk a little later.
TEST(Startup, AFirstStartWritesTheSettingsAndOpensTheMainWindow) {
    Machine machine;
    ASSERT_FALSE(QFileInfo::exists(machine.dataHome())) << "no data folder at all";
    ProgramRun program(machine);

    EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow));
    EXPECT_TRUE(QJsonDocument::fromJson(contents(machine.settingsFile())).isObject());
    EXPECT_TRUE(eventually([&] { return machine.hasLaunchedRecorded(); }));
    EXPECT_EQ(contents(machine.lockFile()), QByteArray::number(program.pid()) + '\n');

    EXPECT_EQ(program.terminate(), 0);
    EXPECT_TRUE(QJsonDocument::fromJson(contents(machine.settingsFile())).isObject());
}

TEST(Startup, TheMainWindowCarriesTheApplicationIconAndTheLauncherEntrysWindowClass) {
    Machine machine;
    ProgramRun program(machine);
    ASSERT_TRUE(WindowWatcher::waitForWindow(mainWindow));
    const QStringList windows = WindowWatcher::search(mainWindow);
    // Both properties are read from a single window, so a second match would leave open which one
    // was examined.
    ASSERT_EQ(windows.size(), 1);
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windows.front(), QStringLiteral("WM_CLASS"),
                                          QStringLiteral("_NET_WM_ICON")});
    ASSERT_TRUE(xprop.waitForFinished(30000));
    const QString properties = QString::fromUtf8(xprop.readAllStandardOutput());
    // The class the launcher entry names as its StartupWMClass.
    EXPECT_TRUE(properties.contains(QStringLiteral("WM_CLASS(STRING) = \"corvelle\", \"Corvelle\"")))
        << properties.toStdString();
    // xprop names a property the window lacks as well, but as "not found"; the equals sign is what
    // shows that there is a value.
    EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_ICON(CARDINAL) = "))) << "an icon of its own";
    EXPECT_EQ(program.terminate(), 0);
}

TEST(Startup, ALaterStartOpensTheMainWindowOnlyWhenAsked) {
    struct Case {
        QStringList arguments;
        bool opensWindow;
    };
    const Case cases[] = {{{}, false}, {{QStringLiteral("--settings")}, true}};
    for (const Case& c : cases) {
        Machine machine;
        machine.writeSettledInstallation();
        // Made before the program starts, since windows mapped earlier are not reported to it.
        WindowWatcher watcher;
        ProgramRun program(machine, c.arguments);
        ASSERT_TRUE(program.waitUntilRunning(machine));
        if (c.opensWindow) {
            EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow));
        }
        // Launching runs in one go, before the signal is handled; a window it opens is mapped by then.
        EXPECT_EQ(program.terminate(), 0);
        // Counted after the program has ended, so no window can still follow. This lets the quiet
        // case prove an absence without waiting for a time limit.
        EXPECT_EQ(watcher.mappedWindows() > 0, c.opensWindow) << c.arguments.join(u' ').toStdString();
    }
}

// The settings file is removed while the program runs, so finding it afterwards proves a save on
// the way out. Exit code 0 rules out the signal's default action, which would end the process
// without one.
TEST(Startup, TerminationSignalsQuitLikeTheMenuDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Machine machine;
        machine.writeSettledInstallation();
        ProgramRun program(machine);
        ASSERT_TRUE(program.waitUntilRunning(machine));
        ASSERT_TRUE(QFile::remove(machine.settingsFile()));
        EXPECT_EQ(program.terminate(signal), 0) << signal;
        EXPECT_TRUE(QJsonDocument::fromJson(contents(machine.settingsFile())).isObject())
            << signal << ": the settings were saved on the way out";
    }
}

TEST(Startup, TheRetiredObservationFileIsGoneAfterAStart) {
    Machine machine;
    machine.writeSettledInstallation();
    const QString retired = machine.dataFolder() + QStringLiteral("/update-observation.json");
    Machine::write(retired, "{}");
    ProgramRun program(machine);
    ASSERT_TRUE(program.waitUntilRunning(machine));
    // Checked once, without polling: the file has to be gone by the time the program handles
    // termination signals.
    EXPECT_FALSE(QFileInfo::exists(retired));
    EXPECT_EQ(program.terminate(), 0);
    EXPECT_FALSE(QFileInfo::exists(retired)) << "nothing recreates it";
}

TEST(Startup, ASecondStartShowsTheRunningCopysMainWindowAndTouchesNothingInTheDataFolder) {
    for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("--settings")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        Machine machine;
        machine.writeSettledInstallation();
        ProgramRun first(machine);
        ASSERT_TRUE(first.waitUntilRunning(machine));
        // waitUntilRunning() looks at the lock and the signal handler only, so the socket needs a
        // wait of its own before a second copy may rely on it.
        ASSERT_TRUE(eventually([&] { return QFileInfo::exists(machine.reopenSocket()); }));
        // The first copy must show no window yet, or the one found later would not prove that the
        // second start had any effect.
        ASSERT_TRUE(WindowWatcher::search(mainWindow).isEmpty()) << "a quiet start";

        // A copy that built its store would take this for a first start and write new settings; one that ran
        // the start-up steps would delete the retired file.
        ASSERT_TRUE(QFile::remove(machine.settingsFile()));
        const QString retired = machine.dataFolder() + QStringLiteral("/update-observation.json");
        Machine::write(retired, "{}");
        const QMap<QString, QByteArray> before = snapshot(machine.dataFolder());

        ProgramRun second(machine, arguments);
        EXPECT_EQ(second.waitForExit(), 0);
        EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow)) << "the first copy's main window";
        // The second copy has ended by now, so whatever it wrote, removed or left behind would
        // show. The snapshot includes the lock file.
        EXPECT_EQ(snapshot(machine.dataFolder()), before);
        EXPECT_EQ(contents(machine.lockFile()), QByteArray::number(first.pid()) + '\n');

        EXPECT_EQ(first.terminate(), 0);
    }
}

// The first half stops the running copy and the second removes its socket. In both the second
// start has to end with 0 by itself, because the first copy still holds the lock.
TEST(Startup, ASecondStartQuitsWhetherOrNotTheRunningCopyAnswers) {
    Machine machine;
    machine.writeSettledInstallation();
    ProgramRun first(machine);
    ASSERT_TRUE(first.waitUntilRunning(machine));
    ASSERT_TRUE(eventually([&] { return QFileInfo::exists(machine.reopenSocket()); }));
    // A copy that hangs reads nothing; the request waits for it.
    ::kill(static_cast<pid_t>(first.pid()), SIGSTOP);
    {
        ProgramRun second(machine);
        EXPECT_EQ(second.waitForExit(), 0);
    }
    ::kill(static_cast<pid_t>(first.pid()), SIGCONT);
    // The window can appear only after SIGCONT, as a stopped process maps nothing. It shows that
    // the request outlived the second copy, which had already ended.
    EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow));

    // Nobody listens.
    ASSERT_TRUE(QFile::remove(machine.reopenSocket()));
    {
        // The first copy's main window is already open here, so only the exit code is checked.
        ProgramRun second(machine);
        EXPECT_EQ(second.waitForExit(), 0);
    }
    EXPECT_EQ(first.terminate(), 0);
}

TEST(Startup, CopiesWithDifferentRuntimeFoldersMeetAtTheDataFoldersLock) {
    for (const bool withRuntimeFolder : {true, false}) {
        SCOPED_TRACE(withRuntimeFolder ? "another runtime folder" : "no runtime folder");
        Machine machine;
        machine.writeSettledInstallation();
        ProgramRun first(machine);
        ASSERT_TRUE(first.waitUntilRunning(machine));
        EXPECT_EQ(permissions(machine.lockFile()), 0600u);

        const QString other = machine.home() + QStringLiteral("/other-run");
        ASSERT_TRUE(QDir().mkpath(other));
        // Set after the first copy has started, so it changes the second copy's environment only.
        // That copy has no path to the first one's socket, which leaves the lock in the data
        // folder, shared by both, to stop it.
        machine.setRuntimeFolder(withRuntimeFolder ? std::optional(other) : std::nullopt);
        // A second copy that went on starting would write this file anew, so its absence
        // afterwards shows that the copy stopped early.
        ASSERT_TRUE(QFile::remove(machine.settingsFile()));
        ProgramRun second(machine);
        EXPECT_EQ(second.waitForExit(), 0);
        EXPECT_FALSE(QFileInfo::exists(machine.settingsFile())) << "the second copy wrote nothing";
        EXPECT_EQ(contents(machine.lockFile()), QByteArray::number(first.pid()) + '\n');

        EXPECT_EQ(first.terminate(), 0);
    }
}

// The same installation opens no window on a start without arguments when a tray is available, so
// the window here comes from the missing tray.
TEST(Startup, WithoutATrayHostASettledStartOpensTheMainWindow) {
    struct Case {
        const char* platform;
        std::function<void(Machine&)> withoutTray;
    };
    const Case cases[] = {
        {"simulated", [](Machine& m) { SimulatedSystemTray::setAvailable(m.stateFolder(), false); }},
        // The test's X server has no tray host.
        {"linux", [](Machine& m) { m.useLinuxPlatform(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        Machine machine;
        machine.writeSettledInstallation();
        // Has to come before the ProgramRun: the choice of platform is read into the environment
        // when the process starts.
        c.withoutTray(machine);
        ProgramRun program(machine);
        ASSERT_TRUE(program.waitUntilRunning(machine));
        EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow));
        EXPECT_EQ(program.terminate(), 0);
    }
}

TEST(Startup, TheSimulatedPlatformWithoutItsStateFolderFailsAtStart) {
    Machine machine;
    QProcessEnvironment environment = machine.environment();
    environment.remove(QStringLiteral("CORVELLE_SIMULATED_STATE"));
    // A plain QProcess, because ProgramRun uses the Machine's environment unchanged and passes
    // error output on, while this test needs to alter the one and read the other.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVELLE_EXECUTABLE), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    // A normal exit with a code other than 0 is a reported error; a crash would not pass.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("CORVELLE_SIMULATED_STATE"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(machine.dataFolder())) << "nothing of the desktop was touched";
}

// SIGKILL cannot be handled, so the first copy has no chance to clean up and its identifier may
// stay in the lock file. The next copy counts as running only once that file holds its own
// identifier.
TEST(Startup, ACrashedCopyDoesNotKeepTheNextOneOut) {
    Machine machine;
    machine.writeSettledInstallation();
    {
        ProgramRun crashed(machine);
        ASSERT_TRUE(crashed.waitUntilRunning(machine));
        ::kill(static_cast<pid_t>(crashed.pid()), SIGKILL);
        // An end by signal is not a normal exit, hence no exit code.
        EXPECT_EQ(crashed.waitForExit(), std::nullopt);
    }
    ProgramRun next(machine);
    EXPECT_TRUE(next.waitUntilRunning(machine));
    EXPECT_EQ(next.terminate(), 0);
}

TEST(Startup, TheWatchdogArgumentsRunTheWatchdogAlone) {
    Machine machine;
    machine.writeSettledInstallation();
    const QString retired = machine.dataFolder() + QStringLiteral("/update-observation.json");
    Machine::write(retired, "{}");
    // A journal of a copy that died: the application's start would restore and delete it.
    const QString orphan =
        machine.dataFolder() + QStringLiteral("/HyperKey/lease-6F1D3C52-9B0E-4E43-8E4F-0A9B1C2D3E4F.json");
    HyperKeyMappingJournal journalOfTheDead;
    // Above 4194304, the highest limit Linux allows for process identifiers, so no living process
    // can have it.
    journalOfTheDead.parent = 2147483000;
    Machine::write(orphan, journalOfTheDead.encoded());
    const QMap<QString, QByteArray> before = snapshot(machine.dataFolder());

    WindowWatcher watcher;
    const QString journal = machine.dataFolder() + QStringLiteral("/HyperKey/lease-missing.json");
    // The journal named here does not exist, and the identifier is that of this test, a living
    // process. The watchdog therefore has to end by itself without its process having gone away.
    ProgramRun watchdog(machine, {QStringLiteral("--hyper-key-watchdog"), journal,
                                  QString::number(::getpid()), QStringLiteral("--heartbeat-stdin")});
    EXPECT_EQ(watchdog.waitForExit(), 0);
    // The retired file and the orphaned journal are bait: an ordinary start would delete both, so
    // an unchanged folder shows that none of its steps ran.
    EXPECT_EQ(snapshot(machine.dataFolder()), before);
    EXPECT_FALSE(QFileInfo::exists(machine.lockFile())) << "it never became the application";
    EXPECT_EQ(watcher.mappedWindows(), 0);
}

} // namespace
} // namespace corvelle::test
