/*
 * Runs the real executable in surroundings of its own and observes it from outside, through files,
 * signals, /proc and the X server. A Machine turns its temporary folders into an environment,
 * which ProgramRun copies into the process at its start, so later changes to the Machine reach
 * only later runs. WindowWatcher collects window events from an xev child and looks up titles with
 * xdotool. Waits for windows and for readiness go through the polling loop in eventually(), which
 * also keeps Qt's events moving.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace corvelle::test {

namespace {

// Bounds both the polling and the waits for child processes, so a program that hangs costs a test
// half a minute before it fails.
constexpr int limitMilliseconds = 30000;

// Whether the process has a handler of its own for the signal ("SigCgt" of /proc/PID/status).
bool catchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            // The mask is hexadecimal and signal n has bit n - 1: SIGTERM, 15, is bit 14, or
            // 0x4000. The 7 skips the "SigCgt:" label.
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caught & (1ULL << (signal - 1))) != 0;
        }
    }
    return false;
}

} // namespace

// The condition is tried before the limit is looked at, so it runs at least once and returns
// without a pause when it already holds. A condition that blocks can stretch the wait beyond the
// limit, which is checked only between tries.
bool eventually(const std::function<bool()>& condition) {
    const QDeadlineTimer limit(limitMilliseconds);
    while (!condition()) {
        if (limit.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
        // Lets the processes report that they ended.
        QCoreApplication::processEvents();
    }
    return true;
}

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // This is also false when xdotool could not be started.
    return process.waitForFinished(limitMilliseconds) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Reads root_, which must therefore stay declared before runtimeFolder_ in the class.
Machine::Machine() : runtimeFolder_(root_.filePath(QStringLiteral("run"))) {
    EXPECT_TRUE(root_.isValid());
    // The data and configuration folders are left out on purpose: a first start has to find no
    // data folder at all.
    for (const QString& folder : {home(), *runtimeFolder_, stateFolder(), bin()}) {
        EXPECT_TRUE(QDir().mkpath(folder));
    }
    // The XDG base directory rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(*runtimeFolder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Tests wait for this very path and remove it, so it has to stay equal to the one the program
// creates. It follows the current runtime folder, not the one an earlier run was started with.
QString Machine::reopenSocket() const {
    return runtimeFolder_.value_or(QString()) + QStringLiteral("/com.marrowfell.corvelle.") +
           QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name) + QStringLiteral(".reopen");
}

void Machine::addProgram(const QString& name, const QByteArray& script) const {
    const QString path = bin() + u'/' + name;
    write(path, script);
    // A newly written file is not executable, and a search of PATH would pass it over. With bin()
    // first on PATH, the script then hides an installed program of the same name.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment Machine::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    // No applications of the machine running the tests.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), systemDataFolder());
    if (runtimeFolder_) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), *runtimeFolder_);
    } else {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    environment.insert(QStringLiteral("PATH"), bin() + u':' + environment.value(QStringLiteral("PATH")));
    if (simulated_) {
        environment.insert(QStringLiteral("CORVELLE_PLATFORM"), QStringLiteral("simulated"));
        environment.insert(QStringLiteral("CORVELLE_SIMULATED_STATE"), stateFolder());
    } else {
        // The copy of the test's own environment may carry these variables, so leaving them unset
        // here would not be enough.
        environment.remove(QStringLiteral("CORVELLE_PLATFORM"));
        environment.remove(QStringLiteral("CORVELLE_SIMULATED_STATE"));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Nothing of the desktop session the tests were started from.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Inserted last, so a variable from setEnvironment() wins over the same name set above.
    environment.insert(extra_);
    return environment;
}

// A failed ASSERT leaves this function only, and the calling test carries on. The file is closed
// on return, so a program started afterwards reads the full content.
void Machine::write(const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

void Machine::writeSettledInstallation() const {
    write(settingsFile(), R"({"schemaVersion":3,"hasCompletedOnboarding":true})");
    // QSettings keeps keys without a group under [General] in an INI file, which is why
    // hasLaunchedRecorded() asks for the bare name.
    write(configHome() + QStringLiteral("/Corvelle/Corvelle.conf"), "[General]\nhasLaunched=true\n");
}

bool Machine::hasLaunchedRecorded() const {
    const QSettings defaults(configHome() + QStringLiteral("/Corvelle/Corvelle.conf"), QSettings::IniFormat);
    return defaults.value(QStringLiteral("hasLaunched")).toBool();
}

// A return from here means the process exists, not that it is ready; waitUntilRunning() tells
// that. The program's error output is passed on to the test's own, and its standard output is
// dropped.
ProgramRun::ProgramRun(const Machine& machine, const QStringList& arguments) {
    process_.setProcessEnvironment(machine.environment());
    process_.setWorkingDirectory(machine.home());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral(CORVELLE_EXECUTABLE), arguments);
    EXPECT_TRUE(process_.waitForStarted()) << CORVELLE_EXECUTABLE;
}

// A failed ASSERT can leave a test while the program still runs. SIGKILL also ends a stopped
// process. Declare the run after its Machine, so that the process is gone before the temporary
// folder is removed.
ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool ProgramRun::waitUntilRunning(const Machine& machine) {
    const QByteArray expected = QByteArray::number(pid()) + '\n';
    return eventually([&] {
               // An ended process also stops the polling, rather than using up the limit; the
               // state check after the loop turns that case into false.
               if (process_.state() == QProcess::NotRunning) {
                   return true;
               }
               QFile file(machine.lockFile());
               // The lock file holds the identifier and a line break, such as "4711\n". The lock
               // alone is not enough: a SIGTERM that arrives before the handler is installed would
               // kill the process, and terminate() would return no exit code.
               return file.open(QIODevice::ReadOnly) && file.readAll() == expected &&
                      catchesSignal(pid(), SIGTERM);
           }) &&
           process_.state() != QProcess::NotRunning;
}

std::optional<int> ProgramRun::waitForExit() {
    if (!process_.waitForFinished(limitMilliseconds) || process_.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process_.exitCode();
}

std::optional<int> ProgramRun::terminate(int signal) {
    // Without a running process pid() is 0, and kill(0, ...) would signal the test's own process
    // group.
    if (process_.state() == QProcess::NotRunning) {
        return waitForExit();
    }
    ::kill(static_cast<pid_t>(pid()), signal);
    return waitForExit();
}

WindowWatcher::WindowWatcher() {
    xev_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xev_.start(QStringLiteral("xev"),
               {QStringLiteral("-root"), QStringLiteral("-event"), QStringLiteral("substructure")});
    EXPECT_TRUE(xev_.waitForStarted()) << "xev";
    // Once the marker window has been seen, xev is certainly listening, so a program started after
    // the constructor cannot map a window unnoticed.
    EXPECT_TRUE(catchUp()) << "xev never reported a window";
}

WindowWatcher::~WindowWatcher() {
    xev_.kill();
    xev_.waitForFinished();
}

bool WindowWatcher::catchUp() {
    QWindow marker;
    marker.resize(10, 10);
    // Written the way xev prints identifiers, since mapped() compares text. Remembering it in
    // markers_ keeps the test's own window out of the count.
    const QString id = QStringLiteral("0x%1").arg(marker.winId(), 0, 16);
    markers_.append(id);
    // Mapped again until seen: xev may not be listening yet.
    return eventually([&] {
        marker.hide();
        marker.show();
        // Appended, because one read may end in the middle of an event; mapped() parses the whole
        // text again each time.
        output_ += xev_.readAllStandardOutput();
        return mapped().contains(id);
    });
}

QStringList WindowWatcher::mapped() {
    // xev prints a block of two lines for each event; a map names the mapped window on its second line.
    static const QRegularExpression mapNotify(
        QStringLiteral(R"(MapNotify event,[^\n]*\n\s*event 0x[0-9a-f]+, window (0x[0-9a-f]+), override NO)"));
    QStringList windows;
    for (const QRegularExpressionMatch& match : mapNotify.globalMatch(QString::fromLatin1(output_))) {
        windows.append(match.captured(1));
    }
    return windows;
}

// Counts map events, so a window that is hidden and shown again counts twice. Compare the result
// with zero rather than with an exact number of windows.
int WindowWatcher::mappedWindows() {
    EXPECT_TRUE(catchUp()) << "xev stopped reporting windows";
    int count = 0;
    for (const QString& window : mapped()) {
        count += markers_.contains(window) ? 0 : 1;
    }
    return count;
}

QStringList WindowWatcher::search(const QString& titlePattern) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), titlePattern});
    if (!xdotool.waitForFinished(limitMilliseconds)) {
        return {};
    }
    // xdotool prints one identifier per line. Its exit code is ignored because finding nothing
    // counts as a failure there; here that is just an empty list.
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool WindowWatcher::waitForWindow(const QString& titlePattern) {
    return eventually([&] { return !search(titlePattern).isEmpty(); });
}

} // namespace corvelle::test
