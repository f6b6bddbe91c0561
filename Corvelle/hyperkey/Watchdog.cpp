#include "hyperkey/Watchdog.h"

#include "Platform.h"
#include "foundation/Uptime.h"
#include "foundation/UuidText.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/RecoveryLock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <vector>

namespace corvelle {

namespace {

constexpr const char* watchdogArgument = "--hyper-key-watchdog";
constexpr const char* heartbeatArgument = "--heartbeat-stdin";
constexpr int maximumFailedRestores = 12;
constexpr double retryDelay = 0.25;
// A pulse stamped further ahead than this cannot come from the program's clock.
constexpr double futureTolerance = 0.1;

std::vector<pid_t>& unreapedWatchdogs() {
    static std::vector<pid_t> processes;
    return processes;
}

void reapEndedWatchdogs() {
    std::erase_if(unreapedWatchdogs(),
                  [](pid_t process) { return ::waitpid(process, nullptr, WNOHANG) != 0; });
}

void pause(double seconds) {
    timespec remaining{static_cast<time_t>(seconds),
                       static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

std::optional<std::int32_t> processIdentifierArgument(const char* text) {
    std::string_view digits(text);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The watchdog changes keyboards on the strength of this file, so it must be one of our own journals: a
// regular file of this user, named as the lease names them.
bool isAcceptableJournal(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    const QString name = QFileInfo(QFile::decodeName(path)).fileName();
    const QString prefix = QStringLiteral("lease-");
    const QString suffix = QStringLiteral(".json");
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) {
        return false;
    }
    const QString uuid = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::optional<QUuid> parsed = UuidText::parse(uuid);
    return parsed && UuidText::upper(*parsed) == uuid;
}

bool processIsGone(pid_t process) {
    return ::kill(process, 0) != 0 && errno != EPERM;
}

QString readLink(const char* path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path, target, sizeof target);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target)) {
        return QFile::decodeName(path);
    }
    return QFile::decodeName(QByteArray(target, length));
}

} // namespace

WatchdogProcess::~WatchdogProcess() {
    if (!hasEnded()) {
        unreapedWatchdogs().push_back(processIdentifier_);
    }
}

bool WatchdogProcess::hasEnded() {
    if (!ended_) {
        ended_ = ::waitpid(processIdentifier_, nullptr, WNOHANG) != 0;
    }
    return ended_;
}

std::unique_ptr<WatchdogProcess> WatchdogProcess::launch(const QString& journalPath, pid_t parent,
                                                         int childEnd, char* const* environment) {
    reapEndedWatchdogs();
    const char* executable = "/proc/self/exe";
    const QByteArray self = QFile::encodeName(readLink(executable));
    const QByteArray journal = QFile::encodeName(journalPath);
    const QByteArray parentText = QByteArray::number(parent);
    const char* arguments[] = {self.constData(),       watchdogArgument,  journal.constData(),
                               parentText.constData(), heartbeatArgument, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // A clean slate of signals: whatever this process blocks or ignores must not make the watchdog deaf.
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t process = 0;
    const int error = ::posix_spawn(&process, executable, &actions, &attributes,
                                    const_cast<char* const*>(arguments), environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "watchdog");
    }
    return std::make_unique<WatchdogProcess>(process);
}

HeartbeatReceiver::HeartbeatReceiver(std::unique_ptr<HeartbeatSocket> socket, double start)
    : socket_(std::move(socket)), lastPulse_(start) {}

bool HeartbeatReceiver::accept(const std::vector<HeartbeatFrame>& frames) {
    const double now = Uptime::now();
    for (const HeartbeatFrame& frame : frames) {
        if (frame.kind != HeartbeatFrame::pulse || !Uptime::isWithin(frame.uptime - now, futureTolerance)) {
            return false;
        }
        lastPulse_ = std::max(lastPulse_, frame.uptime);
    }
    return true;
}

HeartbeatReceiver::Ending HeartbeatReceiver::wait() {
    for (;;) {
        const HeartbeatSocket::Read read =
            socket_->receive(std::max(0.0, lastPulse_ + timeout - Uptime::now()));
        if (read.status == HeartbeatSocket::Read::closed || read.status == HeartbeatSocket::Read::failed ||
            !accept(read.received)) {
            return Ending::broken;
        }
        if (Uptime::hasReached(Uptime::now() - lastPulse_, timeout)) {
            return Ending::silence;
        }
    }
}

bool HeartbeatReceiver::drainFindsLatePulse() {
    const HeartbeatSocket::Read read = socket_->receive(0);
    if (read.status == HeartbeatSocket::Read::closed || read.status == HeartbeatSocket::Read::failed ||
        !accept(read.received)) {
        return false;
    }
    return !Uptime::hasReached(Uptime::now() - lastPulse_, timeout);
}

std::unique_ptr<WatchdogProcess> HyperKeyMappingLease::launchWatchdog(const QString& journalPath,
                                                                      pid_t parent, int childEnd) {
    return WatchdogProcess::launch(journalPath, parent, childEnd);
}

bool HyperKeyMappingLease::runWatchdogIfRequested(int argc, const char* const* argv) {
    if (argc < 2 || std::strcmp(argv[1], watchdogArgument) != 0) {
        return false;
    }
    if ((argc != 4 && argc != 5) || (argc == 5 && std::strcmp(argv[4], heartbeatArgument) != 0)) {
        return true;
    }
    const std::optional<std::int32_t> parent = processIdentifierArgument(argv[3]);
    if (!parent || *parent < 2 || !isAcceptableJournal(argv[2])) {
        return true;
    }
    const QString journalPath = QFile::decodeName(argv[2]);
    if (argc == 4) {
        if (*parent == ::getppid()) {
            runLegacyWatchdog(journalPath, *parent);
        }
        return true;
    }
    if (*parent == ::getppid() || processIsGone(*parent)) {
        runHeartbeatWatchdog(journalPath, *parent);
    }
    return true;
}

void HyperKeyMappingLease::runHeartbeatWatchdog(const QString& journalPath, pid_t parent) {
    const int input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (input < 0) {
        return;
    }
    std::unique_ptr<HeartbeatSocket> socket;
    try {
        socket = std::make_unique<HeartbeatSocket>(input);
    } catch (const HeartbeatSocket::Failure&) {
        return;
    }
    const QString directory = QFileInfo(journalPath).path();
    {
        // Readers of journals hold the lock, this first one included.
        const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory);
        const std::optional<Journal> journal = lock ? readJournal(journalPath) : std::nullopt;
        if (!journal || journal->parent != parent) {
            return;
        }
    }
    HeartbeatReceiver receiver(std::move(socket), Uptime::now());
    if (!receiver.socket().send(HeartbeatFrame::ready, Uptime::now())) {
        return;
    }
    const Platform platform = Platform::fromEnvironment();
    int failedRestores = 0;
    for (;;) {
        const HeartbeatReceiver::Ending ending = receiver.wait();
        std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory);
        if (!lock) {
            return;
        }
        // No journal is what a normal stop leaves behind.
        const std::optional<Journal> journal = readJournal(journalPath);
        if (!journal || journal->parent != parent) {
            return;
        }
        if (ending == HeartbeatReceiver::Ending::silence && receiver.drainFindsLatePulse()) {
            continue;
        }
        if (journal->entries.empty() || restore(*journal, *platform.keyboards)) {
            removeJournal(journalPath);
            lock.reset();
            releaseSyntheticModifiers(*platform.accessibilityTrust, *platform.eventTap, *platform.inputState);
            return;
        }
        lock.reset();
        if (++failedRestores >= maximumFailedRestores) {
            return;
        }
        pause(retryDelay);
    }
}

void HyperKeyMappingLease::runLegacyWatchdog(const QString& journalPath, pid_t parent) {
    const QString directory = QFileInfo(journalPath).path();
    const Platform platform = Platform::fromEnvironment();
    int failedRestores = 0;
    for (;;) {
        std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory);
        if (!lock) {
            return;
        }
        const std::optional<Journal> journal = readJournal(journalPath);
        if (!journal || journal->parent != parent) {
            return;
        }
        const bool abandoned = processIsGone(parent) || !Uptime::isWithin(Uptime::now() - journal->heartbeat,
                                                                          HeartbeatReceiver::timeout);
        if (!abandoned) {
            lock.reset();
            pause(retryDelay);
            continue;
        }
        if (!journal->entries.empty() && !restore(*journal, *platform.keyboards)) {
            lock.reset();
            if (++failedRestores >= maximumFailedRestores) {
                return;
            }
            pause(retryDelay);
            continue;
        }
        removeJournal(journalPath);
        lock.reset();
        releaseSyntheticModifiers(*platform.accessibilityTrust, *platform.eventTap, *platform.inputState);
        return;
    }
}

} // namespace corvelle
