#include "hyperkey/WatchdogStandIn.h"

#include "foundation/Uptime.h"
#include "hyperkey/HeartbeatFrame.h"
#include "hyperkey/Watchdog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvelle::test {

WatchdogStandIn::~WatchdogStandIn() {
    for (const int channel : channels_) {
        ::close(channel);
    }
}

HyperKeyMappingLease::WatchdogLauncher WatchdogStandIn::launcher() {
    return [this](const QString&, pid_t, int childEnd) -> std::unique_ptr<WatchdogProcess> {
        const int channel = ::fcntl(childEnd, F_DUPFD_CLOEXEC, 0);
        if (channel < 0) {
            return nullptr;
        }
        channels_.push_back(channel);
        const QByteArray ready = HeartbeatFrame{HeartbeatFrame::ready, Uptime::now()}.encoded();
        if (::send(channel, ready.constData(), ready.size(), MSG_NOSIGNAL) != ready.size()) {
            return nullptr;
        }
        // No child of ours has this identifier, so the lease finds its "watchdog" ended and waits for
        // nothing.
        return std::make_unique<WatchdogProcess>(::getpid());
    };
}

} // namespace corvelle::test
