/*
 * Reads the monotonic clock in seconds; 2 s and 500000000 ns give 2.5.
 */
#include "foundation/Uptime.h"

#include <ctime>

namespace corvelle {

double Uptime::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace corvelle
