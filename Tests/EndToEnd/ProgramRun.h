#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle::test {

// A machine of the program's own in a temporary folder: a home with its data, configuration and runtime
// folders, and the Simulated platform's state folder. The program runs on the test's X server, on the
// Simulated platform unless told otherwise.
class Machine {
public:
    Machine();

    QString home() const { return root_.filePath(QStringLiteral("home")); }
    QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    QString dataFolder() const { return dataHome() + QStringLiteral("/Corvelle"); }
    QString configHome() const { return home() + QStringLiteral("/.config"); }
    // The runtime folder of the runs started from now on; none leaves XDG_RUNTIME_DIR unset.
    std::optional<QString> runtimeFolder() const { return runtimeFolder_; }
    void setRuntimeFolder(const std::optional<QString>& folder) { runtimeFolder_ = folder; }
    QString stateFolder() const { return root_.filePath(QStringLiteral("state")); }
    QString lockFile() const { return dataFolder() + QStringLiteral("/instance.lock"); }
    // Where the running copy hears a second start, in the runtime folder.
    QString reopenSocket() const;
    QString settingsFile() const { return dataFolder() + QStringLiteral("/settings.json"); }
    // The only XDG_DATA_DIRS folder: the machine's installed applications.
    QString systemDataFolder() const { return root_.filePath(QStringLiteral("usr/share")); }
    // Put first on the program's PATH.
    QString bin() const { return root_.filePath(QStringLiteral("bin")); }

    // The program runs on the Linux desktop's services instead of the Simulated platform.
    void useLinuxPlatform() { simulated_ = false; }
    // One more variable for the program's runs.
    void setEnvironment(const QString& name, const QString& value) { extra_.insert(name, value); }
    QProcessEnvironment environment() const;
    // A shell script in bin() that stands in for a program.
    void addProgram(const QString& name, const QByteArray& script) const;

    // A settings file with onboarding complete, and the record that the program was launched before.
    void writeSettledInstallation() const;
    bool hasLaunchedRecorded() const;

    // Writes a file, creating its folders.
    static void write(const QString& path, const QByteArray& content);

private:
    QTemporaryDir root_;
    std::optional<QString> runtimeFolder_;
    bool simulated_ = true;
    QProcessEnvironment extra_;
};

// One run of the real executable, in the machine's home folder.
class ProgramRun {
public:
    ProgramRun(const Machine& machine, const QStringList& arguments = {});
    ~ProgramRun();

    qint64 pid() const { return process_.processId(); }
    // Until the single-instance lock names this run and the program handles the termination signals, which it
    // does from just before its event loop starts; false when it ended or never got there.
    bool waitUntilRunning(const Machine& machine);
    // Until it ends by itself; its exit code, none when it is still running after the limit or crashed.
    std::optional<int> waitForExit();
    // The signal, then waitForExit().
    std::optional<int> terminate(int signal = SIGTERM);

private:
    QProcess process_;
};

// Top-level windows that appear on the X server while it is watched (through xev), and windows found by
// their titles (through xdotool).
class WindowWatcher {
public:
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    // Ordinary (managed) top-level windows mapped since the watcher was made, menus and tool tips not
    // counted.
    int mappedWindows();

    // The visible windows whose title matches the regular expression.
    static QStringList search(const QString& titlePattern);
    // Until a visible window with a matching title exists.
    static bool waitForWindow(const QString& titlePattern);

private:
    // Maps a window of the test's own and waits until the watcher has seen it: every window mapped before
    // has been seen by then.
    bool catchUp();
    // The windows mapped so far, by their ids, without override-redirect windows.
    QStringList mapped();

    QProcess xev_;
    QByteArray output_;
    QStringList markers_;
};

// Runs until the condition holds; false when it still does not after a generous limit.
bool eventually(const std::function<bool()>& condition);

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList& arguments);

} // namespace corvelle::test
