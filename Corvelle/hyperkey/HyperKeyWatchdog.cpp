#include "hyperkey/HyperKeyWatchdog.h"

#include "Platform.h"
#include "foundation/Uptime.h"
#include "foundation/UuidText.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/RecoveryLock.h"
#include "hyperkey/Watchdog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

namespace {

using Journal = HyperKeyMappingLease::Journal;

constexpr int maximumFailedRestores = 12;
constexpr double retryDelay = 0.25;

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

} // namespace

bool HyperKeyWatchdog::runIfRequested(int argc, const char* const* argv) {
    if (argc < 2 || std::strcmp(argv[1], argument) != 0) {
        return false;
    }
    if ((argc != 4 && argc != 5) || (argc == 5 && std::strcmp(argv[4], heartbeatArgument) != 0)) {
        return true;
    }
    const std::optional<std::int32_t> parent = processIdentifierArgument(argv[3]);
    if (!parent || *parent < 2 || !isAcceptableJournal(argv[2])) {
        return true;
    }
    HyperKeyWatchdog watchdog(QFile::decodeName(argv[2]), *parent);
    if (argc == 4) {
        if (*parent == ::getppid()) {
            watchdog.runLegacy();
        }
        return true;
    }
    if (*parent == ::getppid() || processIsGone(*parent)) {
        watchdog.runHeartbeat();
    }
    return true;
}

HyperKeyWatchdog::HyperKeyWatchdog(const QString& journalPath, pid_t parent)
    : journalPath_(journalPath), directory_(QFileInfo(journalPath).path()), parent_(parent) {}

void HyperKeyWatchdog::runHeartbeat() {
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
    {
        // Readers of journals hold the lock, this first one included.
        const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        if (!lock || !parentsJournal()) {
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
        std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        // No journal is what a normal stop leaves behind.
        const std::optional<Journal> journal = lock ? parentsJournal() : std::nullopt;
        if (!journal) {
            return;
        }
        if (ending == HeartbeatReceiver::Ending::silence && receiver.drainFindsLatePulse()) {
            continue;
        }
        if (journal->entries.empty() || restore(*journal, platform)) {
            finish(lock, platform);
            return;
        }
        lock.reset();
        if (++failedRestores >= maximumFailedRestores) {
            return;
        }
        pause(retryDelay);
    }
}

void HyperKeyWatchdog::runLegacy() {
    const Platform platform = Platform::fromEnvironment();
    int failedRestores = 0;
    for (;;) {
        std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        const std::optional<Journal> journal = lock ? parentsJournal() : std::nullopt;
        if (!journal) {
            return;
        }
        const bool abandoned = processIsGone(parent_) || !Uptime::isWithin(Uptime::now() - journal->heartbeat,
                                                                           HeartbeatReceiver::timeout);
        if (!abandoned) {
            lock.reset();
            pause(retryDelay);
            continue;
        }
        if (!journal->entries.empty() && !restore(*journal, platform)) {
            lock.reset();
            if (++failedRestores >= maximumFailedRestores) {
                return;
            }
            pause(retryDelay);
            continue;
        }
        finish(lock, platform);
        return;
    }
}

std::optional<HyperKeyMappingJournal> HyperKeyWatchdog::parentsJournal() const {
    std::optional<Journal> journal = HyperKeyMappingLease::readJournal(journalPath_);
    if (!journal || journal->parent != parent_) {
        return std::nullopt;
    }
    return journal;
}

bool HyperKeyWatchdog::restore(const HyperKeyMappingJournal& journal, const Platform& platform) {
    // Where the tap only observes, the virtual modifiers are keys held down at the server, which keeps the
    // modifier map as it is while they are: the program may have died holding them.
    if (!platform.eventTap->rewritesEvents()) {
        HyperKeyMappingLease::releaseSyntheticModifiers(*platform.accessibilityTrust, *platform.eventTap,
                                                        *platform.inputState);
    }
    return HyperKeyMappingLease::restore(journal, *platform.keyboards);
}

void HyperKeyWatchdog::finish(std::optional<RecoveryLock>& lock, const Platform& platform) const {
    HyperKeyMappingLease::removeJournal(journalPath_);
    lock.reset();
    HyperKeyMappingLease::releaseSyntheticModifiers(*platform.accessibilityTrust, *platform.eventTap,
                                                    *platform.inputState);
}

} // namespace corvelle
