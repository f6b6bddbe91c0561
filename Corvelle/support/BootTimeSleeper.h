#pragma once

#include "support/SupportSleeper.h"

#include <chrono>

namespace corvelle {

// Sleeps on CLOCK_BOOTTIME, which counts the time the computer spends suspended. Qt's timers follow the
// monotonic clock, which stops during a suspend, so a wait runs as timers of at most `longestTimer` each and
// measures what is left on the boot clock after every one: after a resume it ends at most that much late.
class BootTimeSleeper final : public SupportSleeper {
public:
    explicit BootTimeSleeper(std::chrono::milliseconds longestTimer = std::chrono::hours(1));

    // Seconds on CLOCK_BOOTTIME.
    static double now();

    std::unique_ptr<QObject> sleep(double seconds, std::function<void()> woken) override;

private:
    std::chrono::milliseconds longestTimer_;
};

} // namespace corvelle
