#pragma once

#include "Simulated/SimulatedKeyboardServices.h"
#include "TempDir.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/HyperKeyMappingJournal.h"
#include "hyperkey/HyperKeyMappingLease.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvelle::test {

using Mappings = std::vector<HIDKeyMapping>;

inline constexpr HIDKeyMapping aToB{0x700000004, 0x700000005};
inline constexpr HIDKeyMapping identityCapsLock{HIDKeyMapping::capsLockUsage, HIDKeyMapping::capsLockUsage};
inline constexpr HIDKeyMapping capsToEscape{HIDKeyMapping::capsLockUsage, 0x700000029};

SimulatedKeyboard keyboard(std::uint64_t registryID, const std::optional<Mappings>& mappings);

// A child watched through a pidfd taken right after it started, before anything could reap it. Its end shows
// even once the program has reaped it, as the lease does with its own watchdog: waiting for it with waitpid
// would then wait for a child that is already gone.
class WatchedProcess {
public:
    explicit WatchedProcess(pid_t process);
    ~WatchedProcess();
    WatchedProcess(WatchedProcess&& other) noexcept;
    WatchedProcess& operator=(WatchedProcess&&) = delete;

    pid_t processIdentifier() const { return process_; }
    bool hasEnded() const { return waitForEnd(0); }
    // False when it still runs after the given time.
    bool waitForEnd(double seconds) const;

private:
    pid_t process_;
    int pidfd_;
};

// One test's own journal folder and Simulated state, shared with the processes it starts through their
// environment, never through this process's.
class LeaseWorld {
public:
    LeaseWorld();

    QString directory() const { return root_.file(QStringLiteral("data/Corvelle/HyperKey")); }
    QString state() const { return root_.file(QStringLiteral("state")); }
    KeyboardServices& keyboards() { return keyboards_; }

    // This process's environment with the Simulated platform on this world's state.
    std::vector<std::string> environment() const;

    // The production launcher on this world's environment; every watchdog started is listed.
    HyperKeyMappingLease::WatchdogLauncher launcher();
    std::vector<WatchedProcess> watchdogs;

    std::unique_ptr<HyperKeyMappingLease> lease();

    void plug(const std::vector<SimulatedKeyboard>& keyboards);
    // The keyboard's mapping as the lease reads it; none when malformed or when the keyboard is gone.
    std::optional<Mappings> mappings(std::uint64_t registryID) const;
    SimulatedKeyboard simulated(std::uint64_t registryID) const;

    // Writes a journal as a lease would, into the journal folder.
    QString writeJournal(const HyperKeyMappingJournal& journal, const QString& name = QString()) const;
    QStringList journalNames() const;

    // Every file under the world, with its content, for "nothing was touched".
    std::map<QString, QByteArray> snapshot() const;

private:
    TempDir root_;
    SimulatedKeyboardServices keyboards_;
};

// Polls until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, double seconds);

// Whether a child has ended, without reaping it.
bool hasExited(pid_t process);

// Reaps a child, waiting at most the given time; the exit status, or none when it is still running.
std::optional<int> reap(pid_t process, double seconds);

std::vector<std::string> currentEnvironment();

// Starts this test executable with the arguments after its path.
pid_t spawnSelf(const QStringList& arguments, const std::vector<std::string>& environment, int standardInput,
                int standardOutput);

// The identifier of a process that has ended and been reaped.
pid_t deadProcess();

} // namespace corvelle::test
