/*
 * Encodes heartbeat frames and cuts a received byte stream back into them. The receiver passes
 * each chunk to append and then calls takeFrames, which removes the whole frames and keeps the
 * tail, so chunks may split a frame anywhere.
 */
#include "hyperkey/HeartbeatFrame.h"

#include <QtEndian>

#include <bit>
#include <cmath>

namespace corvelle {

std::optional<HeartbeatFrame::Kind> HeartbeatFrame::kindFromRawValue(std::uint8_t raw) {
    switch (raw) {
    case ready:
        return ready;
    case pulse:
        return pulse;
    default:
        return std::nullopt;
    }
}

QByteArray HeartbeatFrame::encoded() const {
    QByteArray bytes(size, '\0');
    bytes[0] = static_cast<char>(kind);
    // The double's bit pattern fills bytes 1 to 8, leaving byte 0 for the kind.
    qToBigEndian(std::bit_cast<std::uint64_t>(uptime), bytes.data() + 1);
    return bytes;
}

bool HeartbeatBuffer::append(const char* data, qsizetype length) {
    // The bytes are stored before the check, so they remain in the buffer even when the answer is
    // false.
    bytes_.append(data, length);
    return bytes_.size() <= limit;
}

std::optional<std::vector<HeartbeatFrame>> HeartbeatBuffer::takeFrames() {
    std::vector<HeartbeatFrame> frames;
    qsizetype offset = 0;
    while (bytes_.size() - offset >= HeartbeatFrame::size) {
        const char* frame = bytes_.constData() + offset;
        const std::optional<HeartbeatFrame::Kind> kind =
            HeartbeatFrame::kindFromRawValue(static_cast<std::uint8_t>(frame[0]));
        const double uptime = std::bit_cast<double>(qFromBigEndian<std::uint64_t>(frame + 1));
        // Returning here drops the good frames already read and leaves every byte in place, so a
        // further call fails at the same frame.
        if (!kind || !std::isfinite(uptime) || uptime < 0) {
            return std::nullopt;
        }
        frames.push_back({*kind, uptime});
        offset += HeartbeatFrame::size;
    }
    // With 20 bytes buffered, two frames are taken, 18 bytes removed and 2 kept.
    bytes_.remove(0, offset);
    return frames;
}

} // namespace corvelle
