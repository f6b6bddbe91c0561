/*
 * Turns the test program into a helper process that keeps a keyboard mapping lease until its
 * standard input closes. Without the exact arguments it answers nothing, so the caller can carry
 * on normally. Status 0 means the lease stopped properly, 3 that stop() reported failure, and 2
 * that an exception ended the run.
 */
#include "hyperkey/LeaseHolder.h"

#include "Platform.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/Watchdog.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace corvelle::test {

std::optional<int> runLeaseHolderIfRequested(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--lease-holder") != 0) {
        return std::nullopt;
    }
    const Platform platform = Platform::fromEnvironment();
    try {
        pid_t watchdog = 0;
        HyperKeyMappingLease lease(*platform.keyboards, QFile::decodeName(argv[2]),
                                   [&](const QString& journal, pid_t parent, int childEnd) {
                                       auto process =
                                           HyperKeyMappingLease::launchWatchdog(journal, parent, childEnd);
                                       watchdog = process->processIdentifier();
                                       return process;
                                   });
        lease.refresh(true);
        std::printf("%d\n", static_cast<int>(watchdog));
        // Standard output to a pipe is buffered, so without the flush a reader would wait for the
        // line while this loop runs.
        std::fflush(stdout);
        for (;;) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // The timeout doubles as the refresh interval. A byte received is dropped and merely
            // brings the next refresh forward; end of input or a read error leaves the loop.
            if (::poll(&input, 1, 250) > 0) {
                char byte = 0;
                if (::read(STDIN_FILENO, &byte, 1) <= 0) {
                    break;
                }
            }
            lease.refresh(true);
        }
        return lease.stop() ? 0 : 3;
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
        return 2;
    }
}

} // namespace corvelle::test
