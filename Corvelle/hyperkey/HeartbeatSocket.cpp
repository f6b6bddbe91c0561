/*
 * Carries heartbeat frames over one end of a connected Unix stream socket. send() writes one
 * encoded frame in a single call; receive() waits with poll, drains what is readable into a buffer
 * that outlives the call, and takes the whole frames from it. One mutex guards the descriptor and
 * the buffer. It is held through the wait in receive(), so a send on the same object waits until
 * that receive returns.
 */
#include "hyperkey/HeartbeatSocket.h"

#include "foundation/Uptime.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvelle {

std::pair<std::unique_ptr<HeartbeatSocket>, std::unique_ptr<HeartbeatSocket>> HeartbeatSocket::pair() {
    int descriptors[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, descriptors) != 0) {
        throw Failure();
    }
    // If the first constructor throws, it has closed its own descriptor, so just the second is
    // closed here. If the second throws, unwinding destroys first, which closes the other end.
    std::unique_ptr<HeartbeatSocket> first;
    try {
        first = std::make_unique<HeartbeatSocket>(descriptors[0]);
    } catch (const Failure&) {
        ::close(descriptors[1]);
        throw;
    }
    return {std::move(first), std::make_unique<HeartbeatSocket>(descriptors[1])};
}

HeartbeatSocket::HeartbeatSocket(int descriptor) : descriptor_(descriptor) {
    // Linux has no socket option against SIGPIPE; send() passes MSG_NOSIGNAL instead.
    const int statusFlags = ::fcntl(descriptor_, F_GETFL);
    // F_GETFL answers -1 on failure, so its result is tested before the flag is added to it. A
    // constructor that throws runs no destructor, hence the close here.
    if (::fcntl(descriptor_, F_SETFD, FD_CLOEXEC) != 0 || statusFlags < 0 ||
        ::fcntl(descriptor_, F_SETFL, statusFlags | O_NONBLOCK) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
        throw Failure();
    }
}

HeartbeatSocket::~HeartbeatSocket() {
    const std::lock_guard guard(lock_);
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

int HeartbeatSocket::descriptor() const {
    const std::lock_guard guard(lock_);
    return descriptor_;
}

bool HeartbeatSocket::send(Kind kind, double uptime) {
    const std::lock_guard guard(lock_);
    if (descriptor_ < 0) {
        return false;
    }
    const QByteArray frame = Frame{kind, uptime}.encoded();
    ssize_t sent = 0;
    do {
        sent = ::send(descriptor_, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A full socket buffer gives -1 and a partial write a smaller count; both answer false, and
    // neither is tried again.
    return sent == frame.size();
}

HeartbeatSocket::Read HeartbeatSocket::receive(double timeout) {
    const std::lock_guard guard(lock_);
    if (descriptor_ < 0) {
        return {Read::closed, {}};
    }
    const double start = Uptime::now();
    for (;;) {
        // Counting from the start keeps interruptions from lengthening the wait: with a timeout of
        // 0.25 s, a signal after 0.1 s leaves 150 ms. A negative timeout polls once without
        // waiting.
        const double remaining = std::max(timeout, 0.0) - (Uptime::now() - start);
        // A started millisecond counts fully, so a short wait never becomes a busy zero.
        const double milliseconds =
            std::clamp(std::ceil(remaining * 1000), 0.0, static_cast<double>(INT_MAX));
        pollfd request{descriptor_, POLLIN, 0};
        const int ready = ::poll(&request, 1, static_cast<int>(milliseconds));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {Read::failed, {}};
        }
        if (ready == 0) {
            return {Read::timeout, {}};
        }
        // A hang-up is no failure at this point: it goes on to the read, whose zero count reports
        // the closed peer.
        if ((request.revents & POLLNVAL) != 0) {
            return {Read::failed, {}};
        }
        break;
    }
    char chunk[512];
    for (;;) {
        const ssize_t count = ::read(descriptor_, chunk, sizeof chunk);
        if (count > 0) {
            if (!buffered_.append(chunk, count)) {
                return {Read::failed, {}};
            }
            continue;
        }
        if (count == 0) {
            return {Read::closed, {}};
        }
        if (errno == EINTR) {
            continue;
        }
        // An empty socket ends the drain. This needs the non-blocking mode set in the constructor;
        // a blocking read would wait here with the lock held.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        }
        return {Read::failed, {}};
    }
    std::optional<std::vector<Frame>> frames = buffered_.takeFrames();
    if (!frames) {
        return {Read::failed, {}};
    }
    return {Read::frames, std::move(*frames)};
}

} // namespace corvelle
