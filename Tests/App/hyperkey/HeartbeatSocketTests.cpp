#include "hyperkey/HeartbeatSocket.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace corvelle;

TEST(HeartbeatSocket, CarriesFramesInOrderAndReportsTheEnds) {
    auto [program, watchdog] = HeartbeatSocket::pair();
    EXPECT_EQ(::fcntl(program->descriptor(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    EXPECT_NE(::fcntl(watchdog->descriptor(), F_GETFL) & O_NONBLOCK, 0);

    EXPECT_EQ(watchdog->receive(0).status, HeartbeatSocket::Read::timeout);
    ASSERT_TRUE(program->send(HeartbeatFrame::ready, 10.5));
    ASSERT_TRUE(program->send(HeartbeatFrame::pulse, 11.25));
    const HeartbeatSocket::Read read = watchdog->receive(5);
    EXPECT_EQ(read.status, HeartbeatSocket::Read::frames);
    EXPECT_EQ(read.received,
              (std::vector<HeartbeatFrame>{{HeartbeatFrame::ready, 10.5}, {HeartbeatFrame::pulse, 11.25}}));

    program.reset();
    EXPECT_EQ(watchdog->receive(5).status, HeartbeatSocket::Read::closed);
    // Sending into a closed channel fails instead of killing the sender with SIGPIPE (which a test runner may
    // have ignored for us).
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    EXPECT_FALSE(watchdog->send(HeartbeatFrame::pulse, 12));
    std::signal(SIGPIPE, previous);
}

TEST(HeartbeatSocket, BrokenFrameFailsTheRead) {
    auto [program, watchdog] = HeartbeatSocket::pair();
    const unsigned char frame[] = {3, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(::write(program->descriptor(), frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
    EXPECT_EQ(watchdog->receive(5).status, HeartbeatSocket::Read::failed);
}
