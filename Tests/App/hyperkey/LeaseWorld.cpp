/*
 * Supports lease tests in which actual watchdog processes work on simulated keyboards. The test
 * and its children meet in one temporary state folder, whose path the children get through their
 * environment. Launched watchdogs are recorded with a pidfd, so a test can wait for their end even
 * when something else reaps them. Waiting is done by repeated short checks with a time limit, so a
 * child that hangs makes a check fail instead of blocking the run.
 */
#include "hyperkey/LeaseWorld.h"

#include "foundation/AtomicFile.h"
#include "foundation/UuidText.h"
#include "hyperkey/Watchdog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace corvelle::test {

namespace {

// Builds the null-terminated array that the spawn functions expect. The pointers lead into the
// given strings, so that vector must stay alive and unchanged for as long as the result is used.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (const std::string& text : texts) {
        result.push_back(const_cast<char*>(text.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

void pauseBriefly() {
    const timespec interval{0, 20'000'000};
    ::nanosleep(&interval, nullptr);
}

} // namespace

// The descriptor stays bound to this one process even if its number is used again later. It has to
// be opened before the process is reaped; a failure is reported as a test failure and leaves -1.
WatchedProcess::WatchedProcess(pid_t process)
    : process_(process), pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, process, 0))) {
    EXPECT_GE(pidfd_, 0) << "pidfd_open " << process;
}

WatchedProcess::~WatchedProcess() {
    if (pidfd_ >= 0) {
        ::close(pidfd_);
    }
}

// The source is left with -1, so the descriptor is closed once, by the new owner. Growth of a
// vector of these objects relies on that.
WatchedProcess::WatchedProcess(WatchedProcess&& other) noexcept
    : process_(other.process_), pidfd_(std::exchange(other.pidfd_, -1)) {}

bool WatchedProcess::waitForEnd(double seconds) const {
    // A pidfd becomes readable once its process has ended, reaped or not.
    pollfd request{pidfd_, POLLIN, 0};
    // poll() ignores a negative descriptor and answers 0, so after a failed open this runs to the
    // time limit and returns false.
    return waitUntil([&] { return ::poll(&request, 1, 0) == 1; }, seconds);
}

SimulatedKeyboard keyboard(std::uint64_t registryID, const std::optional<Mappings>& mappings) {
    SimulatedKeyboard result;
    result.registryID = registryID;
    // No value leaves the mapping as a new keyboard has it; an empty list is still converted and
    // stored.
    if (mappings) {
        result.userKeyMapping = HIDKeyMapping::toUserKeyMapping(*mappings);
    }
    return result;
}

LeaseWorld::LeaseWorld() : keyboards_(root_.file(QStringLiteral("state"))) {
    QDir().mkpath(state());
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        result.emplace_back(*entry);
    }
    return result;
}

std::vector<std::string> LeaseWorld::environment() const {
    std::vector<std::string> result;
    for (const std::string& text : currentEnvironment()) {
        // Inherited values are dropped before the world's own are added. With two entries of one
        // name, getenv() would normally find the first, and the child could end up on another
        // platform or state folder.
        if (!text.starts_with("CORVELLE_PLATFORM=") && !text.starts_with("CORVELLE_SIMULATED_STATE=")) {
            result.push_back(text);
        }
    }
    result.push_back("CORVELLE_PLATFORM=simulated");
    result.push_back("CORVELLE_SIMULATED_STATE=" + QFile::encodeName(state()).toStdString());
    return result;
}

HyperKeyMappingLease::WatchdogLauncher LeaseWorld::launcher() {
    return [this](const QString& journal, pid_t parent, int childEnd) {
        // Kept in a named variable because the pointer array below refers to its strings until the
        // launch is done.
        const std::vector<std::string> texts = environment();
        std::vector<char*> environment = pointers(texts);
        auto process = WatchdogProcess::launch(journal, parent, childEnd, environment.data());
        watchdogs.emplace_back(process->processIdentifier());
        return process;
    };
}

std::unique_ptr<HyperKeyMappingLease> LeaseWorld::lease() {
    return std::make_unique<HyperKeyMappingLease>(keyboards_, directory(), launcher());
}

void LeaseWorld::plug(const std::vector<SimulatedKeyboard>& keyboards) {
    for (const SimulatedKeyboard& k : keyboards) {
        SimulatedKeyboardServices::plug(state(), k);
    }
}

// Reads the keyboards' state afresh on each call, so changes made by another process are seen.
// There is no value when no keyboard has this ID.
std::optional<Mappings> LeaseWorld::mappings(std::uint64_t registryID) const {
    for (const SimulatedKeyboard& k : SimulatedKeyboardServices::keyboards(state())) {
        if (k.registryID == registryID) {
            return HIDKeyMapping::fromUserKeyMapping(k.userKeyMapping);
        }
    }
    return std::nullopt;
}

SimulatedKeyboard LeaseWorld::simulated(std::uint64_t registryID) const {
    for (const SimulatedKeyboard& k : SimulatedKeyboardServices::keyboards(state())) {
        if (k.registryID == registryID) {
            return k;
        }
    }
    // Records the failure but returns a default keyboard, so the calling test goes on to its next
    // check.
    ADD_FAILURE() << "no keyboard " << registryID;
    return {};
}

QString LeaseWorld::writeJournal(const HyperKeyMappingJournal& journal, const QString& name) const {
    AtomicFile::createDirectories(directory(), 0700);
    // Without a name the journal gets a fresh UUID and so a file of its own, in the form
    // journalNames() looks for. A given name is used as it is and may fall outside that pattern.
    const QString path = directory() + QLatin1Char('/') +
                         (name.isEmpty() ? QStringLiteral("lease-") + UuidText::upper(QUuid::createUuid()) +
                                               QStringLiteral(".json")
                                         : name);
    AtomicFile::write(path, journal.encoded(), 0600);
    return path;
}

QStringList LeaseWorld::journalNames() const {
    // The System filter also lists entries such as broken links and FIFOs, which Files alone would
    // leave out.
    return QDir(directory()).entryList({QStringLiteral("lease-*.json")}, QDir::Files | QDir::System);
}

// Maps each path below the root to its content, so comparing two snapshots shows whether anything
// was added, removed or altered in between. Folders and links are entered as marker texts.
std::map<QString, QByteArray> LeaseWorld::snapshot() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(root_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray content = "<folder>";
        // Links are tested first because isFile() follows them and would record the target's
        // content in place of the link.
        if (info.isSymLink()) {
            content = "<link> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isFile()) {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        files[path] = content;
    }
    return files;
}

// The condition is checked at least once, even with a limit of zero, and once more after the limit
// in case it came true during the last pause. The nanosecond part may be negative: from 1.9 s to
// 3.1 s gives 2 - 0.8 = 1.2 s.
bool waitUntil(const std::function<bool()>& condition, double seconds) {
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (condition()) {
            return true;
        }
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (static_cast<double>(now.tv_sec - start.tv_sec) +
                static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9 >
            seconds) {
            return condition();
        }
        pauseBriefly();
    }
}

bool hasExited(pid_t process) {
    // With WNOHANG, waitid() also returns 0 while the child is still running, leaving si_pid at 0,
    // so the identifier has to be compared. WNOWAIT keeps the child waitable for a later reap().
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == process;
}

// Answers the raw wait status, to be read with WIFEXITED and its relatives. There is no value when
// the time runs out, which is also the result for a process that is not an unreaped child of the
// caller.
std::optional<int> reap(pid_t process, double seconds) {
    int status = 0;
    if (!waitUntil([&] { return ::waitpid(process, &status, WNOHANG) == process; }, seconds)) {
        return std::nullopt;
    }
    return status;
}

pid_t spawnSelf(const QStringList& arguments, const std::vector<std::string>& environment, int standardInput,
                int standardOutput) {
    // Starts the running test binary again, wherever it is installed; the arguments decide what
    // the new process does.
    std::vector<std::string> texts{"/proc/self/exe"};
    for (const QString& argument : arguments) {
        texts.push_back(QFile::encodeName(argument).toStdString());
    }
    std::vector<char*> argv = pointers(texts);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Copies made by dup2 do not inherit close-on-exec, so the child keeps these two even if the
    // caller's descriptors carry that flag.
    posix_spawn_file_actions_adddup2(&actions, standardInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
    pid_t process = 0;
    const int error = ::posix_spawn(&process, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    return error == 0 ? process : -1;
}

// Gives the number of a process that has ended and been reaped, so it names no process unless the
// system hands it out again.
pid_t deadProcess() {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Refused by the watchdog gate, so it ends at once.
    const pid_t process =
        spawnSelf({QStringLiteral("--hyper-key-watchdog")}, currentEnvironment(), null, null);
    ::close(null);
    EXPECT_TRUE(reap(process, 10).has_value());
    return process;
}

} // namespace corvelle::test
