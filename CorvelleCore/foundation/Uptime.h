#pragma once

namespace corvelle {

// Seconds of CLOCK_MONOTONIC; the one time base of the hyper-key engine, the watchdog and the gesture.
struct Uptime {
    static double now();

    // Inclusive bounds are compared with a small tolerance, because 10.28 - 10.10 is 0.18000000000000327.
    static constexpr double tolerance = 1e-9;
    static bool isWithin(double elapsed, double bound) { return elapsed <= bound + tolerance; }
    static bool hasReached(double elapsed, double bound) { return elapsed >= bound - tolerance; }
};

} // namespace corvelle
