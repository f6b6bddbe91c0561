#pragma once

#include "hyperkey/HeartbeatSocket.h"

#include <QString>

#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace corvelle {

// A watchdog started by this process. It is reaped without waiting; one that still runs when the object goes
// away is reaped by a later launch.
class WatchdogProcess {
public:
    explicit WatchdogProcess(pid_t processIdentifier) : processIdentifier_(processIdentifier) {}
    ~WatchdogProcess();
    WatchdogProcess(const WatchdogProcess&) = delete;
    WatchdogProcess& operator=(const WatchdogProcess&) = delete;

    // This executable with the watchdog arguments for the journal and its heartbeat channel: the child end
    // becomes its standard input, the null device its output. Throws std::system_error when it cannot start.
    static std::unique_ptr<WatchdogProcess> launch(const QString& journalPath, pid_t parent, int childEnd,
                                                   char* const* environment = environ);

    pid_t processIdentifier() const { return processIdentifier_; }

    bool hasEnded();

private:
    pid_t processIdentifier_;
    bool ended_ = false;
};

// The watchdog's side of the channel: follows the pulses and tells silence from a broken channel.
class HeartbeatReceiver {
public:
    enum class Ending : std::uint8_t { silence, broken };

    static constexpr double timeout = 2.0;

    HeartbeatReceiver(std::unique_ptr<HeartbeatSocket> socket, double start);

    HeartbeatSocket& socket() { return *socket_; }
    double lastPulse() const { return lastPulse_; }

    // Returns once no pulse came for the timeout, or the channel closed, failed or carried a broken frame.
    Ending wait();

    // After silence, one look at what arrived meanwhile: true when a late pulse shows the program is alive.
    bool drainFindsLatePulse();

private:
    // False when a frame breaks the channel.
    bool accept(const std::vector<HeartbeatFrame>& frames);

    std::unique_ptr<HeartbeatSocket> socket_;
    double lastPulse_;
};

} // namespace corvelle
