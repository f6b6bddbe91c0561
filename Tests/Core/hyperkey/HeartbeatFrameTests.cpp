/*
 * Tests the nine-byte heartbeat frame and the buffer that puts frames together from a byte stream.
 * Bytes go in through append(), which returns false once too many are held, and come out through
 * takeFrames(), which returns the whole frames and keeps an unfinished rest for the next call. An
 * empty list means that no frame is complete yet; std::nullopt means that the stream is broken.
 */
#include "hyperkey/HeartbeatFrame.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvelle;

namespace {

// Takes unsigned values because 0xF0 does not fit a signed char, and a braced list would refuse to
// narrow it.
QByteArray bytes(std::initializer_list<unsigned char> values) {
    QByteArray result;
    for (const unsigned char value : values) {
        result.append(static_cast<char>(value));
    }
    return result;
}

// Encodes a valid pulse and then overwrites its first byte, which gives a frame of any kind,
// including kinds such as 0, 3 and 7 that must be refused.
QByteArray frame(std::uint8_t kind, double uptime) {
    QByteArray result = HeartbeatFrame{HeartbeatFrame::pulse, uptime}.encoded();
    result[0] = static_cast<char>(kind);
    return result;
}

} // namespace

TEST(HeartbeatFrame, IsAKindByteAndABigEndianDouble) {
    // Kind 2 is followed by the IEEE 754 bits of 1.0, 0x3FF0000000000000, highest byte first.
    // Literal bytes fix this order, which encoding and reading back alone would not.
    const QByteArray pulseAtOne = bytes({2, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ((HeartbeatFrame{HeartbeatFrame::pulse, 1.0}.encoded()), pulseAtOne);
    HeartbeatBuffer buffer;
    ASSERT_TRUE(buffer.append(pulseAtOne.constData(), pulseAtOne.size()));
    EXPECT_EQ(buffer.takeFrames(), (std::vector<HeartbeatFrame>{{HeartbeatFrame::pulse, 1.0}}));
}

TEST(HeartbeatBuffer, TakesWholeFramesAndRefusesBrokenOnes) {
    const QByteArray ready = HeartbeatFrame{HeartbeatFrame::ready, 12.5}.encoded();
    const QByteArray pulse = HeartbeatFrame{HeartbeatFrame::pulse, 13.0}.encoded();
    struct Case {
        const char* name;
        QByteArray received;
        std::optional<std::vector<HeartbeatFrame>> frames;
        qsizetype left;
    };
    // The first case holds 9 + 5 bytes: one frame is taken and 5 bytes stay. In the last case the
    // good frame is not handed out either, since one broken frame makes the whole call fail.
    const Case cases[] = {
        {"fourteen bytes", ready + pulse.left(5), std::vector<HeartbeatFrame>{{HeartbeatFrame::ready, 12.5}},
         5},
        {"two frames", ready + pulse,
         std::vector<HeartbeatFrame>{{HeartbeatFrame::ready, 12.5}, {HeartbeatFrame::pulse, 13.0}}, 0},
        {"a partial frame", pulse.left(8), std::vector<HeartbeatFrame>{}, 8},
        {"kind 3", frame(3, 1), std::nullopt, 0},
        {"kind 0", frame(0, 1), std::nullopt, 0},
        {"negative uptime", frame(2, -0.5), std::nullopt, 0},
        {"not a number", frame(2, std::numeric_limits<double>::quiet_NaN()), std::nullopt, 0},
        {"infinite", frame(1, std::numeric_limits<double>::infinity()), std::nullopt, 0},
        {"good frame, then a broken one", ready + frame(7, 1), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        HeartbeatBuffer buffer;
        ASSERT_TRUE(buffer.append(c.received.constData(), c.received.size()));
        EXPECT_EQ(buffer.takeFrames(), c.frames) << c.name;
        // What the buffer holds after a refusal is left open, so the size is compared only when
        // frames were returned.
        if (c.frames) {
            EXPECT_EQ(buffer.size(), c.left) << c.name;
        }
    }
}

TEST(HeartbeatBuffer, PartialFrameCompletesLater) {
    const QByteArray pulse = HeartbeatFrame{HeartbeatFrame::pulse, 99.75}.encoded();
    HeartbeatBuffer buffer;
    // Split inside the double: 4 bytes give no frame, and the other 5 complete the nine.
    ASSERT_TRUE(buffer.append(pulse.constData(), 4));
    EXPECT_EQ(buffer.takeFrames(), std::vector<HeartbeatFrame>{});
    ASSERT_TRUE(buffer.append(pulse.constData() + 4, 5));
    EXPECT_EQ(buffer.takeFrames(), (std::vector<HeartbeatFrame>{{HeartbeatFrame::pulse, 99.75}}));
    EXPECT_EQ(buffer.size(), 0);
}

TEST(HeartbeatBuffer, MoreThan65536BufferedBytesFail) {
    // One byte below the limit: the next byte makes 65536 and still fits, the one after it does
    // not. takeFrames() is not called, so the zeros are never judged as frames.
    const QByteArray flood(65535, '\0');
    HeartbeatBuffer buffer;
    EXPECT_TRUE(buffer.append(flood.constData(), flood.size()));
    EXPECT_TRUE(buffer.append("x", 1));
    EXPECT_FALSE(buffer.append("x", 1));
}
