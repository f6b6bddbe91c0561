#pragma once

#include "hyperkey/HyperKeyMappingJournal.h"

#include <QString>

#include <optional>
#include <sys/types.h>

namespace corvelle {

class RecoveryLock;
struct Platform;

// A copy of this executable, started by a mapping lease, that puts back the keyboard mappings of the lease's
// journal once the program that took the lease goes away. Runs before any Qt object exists.
class HyperKeyWatchdog {
public:
    // The lease starts it with the argument, the journal's path, its own process identifier and, when the
    // heartbeat comes on standard input, the heartbeat argument; without that the watchdog follows the
    // heartbeat stamped in the journal.
    static constexpr const char* argument = "--hyper-key-watchdog";
    static constexpr const char* heartbeatArgument = "--heartbeat-stdin";

    // True when this process was started as the watchdog, which then has already run to its end.
    static bool runIfRequested(int argc, const char* const* argv);

private:
    HyperKeyWatchdog(const QString& journalPath, pid_t parent);

    // Restores once the pulses on standard input stop or the channel breaks.
    void runHeartbeat();
    // Restores once the parent is gone or the journal's heartbeat grew old.
    void runLegacy();
    // The journal, as long as it is still the parent's; read under the recovery lock.
    std::optional<HyperKeyMappingJournal> parentsJournal() const;
    // Puts the journal's keyboards back; true when all of them are.
    static bool restore(const HyperKeyMappingJournal& journal, const Platform& platform);
    // The keyboards are back: the journal goes, then the lock, and no virtual modifier stays pressed.
    void finish(std::optional<RecoveryLock>& lock, const Platform& platform) const;

    QString journalPath_;
    QString directory_;
    pid_t parent_;
};

} // namespace corvelle
