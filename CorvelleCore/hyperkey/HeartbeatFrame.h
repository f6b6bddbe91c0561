#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle {

// One message on the watchdog channel: a kind byte, then the sender's uptime as a big-endian IEEE-754 double.
struct HeartbeatFrame {
    enum Kind : std::uint8_t { ready = 1, pulse = 2 };

    static constexpr qsizetype size = 9;

    Kind kind = pulse;
    double uptime = 0;

    static std::optional<Kind> kindFromRawValue(std::uint8_t raw);

    bool operator==(const HeartbeatFrame&) const = default;

    QByteArray encoded() const;
};

// Bytes received from the channel and not yet parsed; a partial frame waits for the rest.
class HeartbeatBuffer {
public:
    static constexpr qsizetype limit = 65536;

    // False when more than the limit would be buffered: a peer that floods the channel breaks it.
    [[nodiscard]] bool append(const char* data, qsizetype length);

    // Every whole frame from the front; none when a frame breaks the rules (unknown kind, an uptime that is
    // negative or not finite), which the channel treats as lost.
    std::optional<std::vector<HeartbeatFrame>> takeFrames();

    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

} // namespace corvelle
