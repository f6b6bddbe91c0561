#include "hyperkey/Watchdog.h"

#include "foundation/Uptime.h"
#include "hyperkey/HyperKeyWatchdog.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <vector>

namespace corvelle {

namespace {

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
    const char* arguments[] = {
        self.constData(),       HyperKeyWatchdog::argument,          journal.constData(),
        parentText.constData(), HyperKeyWatchdog::heartbeatArgument, nullptr};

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

} // namespace corvelle
