#pragma once

#include "hyperkey/HeartbeatFrame.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace corvelle {

// One end of the channel between the program and its watchdog.
class HeartbeatSocket {
public:
    using Kind = HeartbeatFrame::Kind;
    using Frame = HeartbeatFrame;

    // The result of one receive.
    struct Read {
        enum Status : std::uint8_t { frames, timeout, closed, failed };
        Status status = frames;
        std::vector<Frame> received;
    };

    class Failure : public std::runtime_error {
    public:
        Failure() : std::runtime_error("heartbeat channel unavailable") {}
    };

    // A connected pair: the first end stays with the program, the second becomes the watchdog's standard
    // input.
    static std::pair<std::unique_ptr<HeartbeatSocket>, std::unique_ptr<HeartbeatSocket>> pair();

    // Takes ownership of the descriptor, which is closed when it cannot be made close-on-exec and
    // non-blocking.
    explicit HeartbeatSocket(int descriptor);
    ~HeartbeatSocket();
    HeartbeatSocket(const HeartbeatSocket&) = delete;
    HeartbeatSocket& operator=(const HeartbeatSocket&) = delete;

    int descriptor() const;

    // All nine bytes in one send, or false; a closed peer never raises SIGPIPE.
    [[nodiscard]] bool send(Kind kind, double uptime);

    // Waits at most timeout seconds for input, then drains the socket and answers the whole frames received.
    Read receive(double timeout);

private:
    mutable std::mutex lock_;
    int descriptor_;
    HeartbeatBuffer buffered_;
};

} // namespace corvelle
