// The watchdog channel's bytes, arriving in pieces: every frame taken is a whole one of the stream, in order,
// and encodes back to its bytes; a refusal comes only with a whole frame that breaks the rules.
#include "FuzzSupport.h"
#include "hyperkey/HeartbeatFrame.h"

#include <QtEndian>

#include <bit>
#include <cmath>

using namespace corvelle;
using fuzz::require;

namespace {

bool isWellFormed(const QByteArray& frame) {
    const double uptime = std::bit_cast<double>(qFromBigEndian<std::uint64_t>(frame.constData() + 1));
    return HeartbeatFrame::kindFromRawValue(static_cast<std::uint8_t>(frame[0])) && std::isfinite(uptime) &&
           uptime >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the size of the pieces the socket delivers.
    const qsizetype piece = data[0] % 32 + 1;
    const QByteArray stream = fuzz::bytes(data + 1, size - 1);
    HeartbeatBuffer buffer;
    QByteArray taken;
    for (qsizetype offset = 0; offset < stream.size(); offset += piece) {
        const QByteArray chunk = stream.mid(offset, piece);
        const bool accepted = buffer.append(chunk.constData(), chunk.size());
        require(accepted == (buffer.size() <= HeartbeatBuffer::limit), "only a flood breaks the channel");
        if (!accepted) {
            return 0;
        }
        const std::optional<std::vector<HeartbeatFrame>> frames = buffer.takeFrames();
        const qsizetype fed = std::min(offset + piece, stream.size());
        if (!frames) {
            bool broken = false;
            for (qsizetype start = taken.size(); start + HeartbeatFrame::size <= fed;
                 start += HeartbeatFrame::size) {
                broken = broken || !isWellFormed(stream.mid(start, HeartbeatFrame::size));
            }
            require(broken, "only a whole broken frame is refused");
            return 0;
        }
        for (const HeartbeatFrame& frame : *frames) {
            require(frame.kind == HeartbeatFrame::ready || frame.kind == HeartbeatFrame::pulse,
                    "a known kind");
            require(std::isfinite(frame.uptime) && frame.uptime >= 0, "a finite uptime, not negative");
            taken += frame.encoded();
        }
        require(taken == stream.left(taken.size()), "the frames are the stream's, in order");
        require(buffer.size() == fed - taken.size() && buffer.size() < HeartbeatFrame::size,
                "only a partial frame stays buffered");
    }
    return 0;
}
