/*
 * Turns a wait in seconds into a fixed deadline on the boot clock and a chain of single-shot
 * timers, each of which measures again what is left when it fires. The caller owns the object
 * sleep() returns, and that object owns its timer, so destroying it ends the chain and the
 * callback is not run.
 */
#include "support/BootTimeSleeper.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace corvelle {

namespace {

class BootTimeWait final : public QObject {
public:
    BootTimeWait(double seconds, std::function<void()> woken, std::chrono::milliseconds longestTimer)
        : deadline_(BootTimeSleeper::now() + (seconds > 0 ? seconds : 0.0)), woken_(std::move(woken)),
          longestTimer_(longestTimer) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &BootTimeWait::check);
        // Even a wait of zero or negative seconds goes through the event loop, so the callback
        // cannot run before the constructor has returned.
        timer_.start(0);
    }

private:
    void check() {
        const double remaining = deadline_ - BootTimeSleeper::now();
        if (remaining > 0) {
            // Rounded up, so that 0.0004 s left gives a 1 ms timer and not a run of 0 ms ones. The
            // comparison is made in double, before the cast, so a huge wait cannot overflow
            // qint64.
            const double milliseconds = std::ceil(remaining * 1000.0);
            timer_.start(milliseconds < static_cast<double>(longestTimer_.count())
                             ? std::chrono::milliseconds(static_cast<qint64>(milliseconds))
                             : longestTimer_);
            return;
        }
        // The call may destroy this wait.
        const std::function<void()> woken = std::move(woken_);
        woken();
    }

    double deadline_;
    std::function<void()> woken_;
    std::chrono::milliseconds longestTimer_;
    QTimer timer_;
};

} // namespace

BootTimeSleeper::BootTimeSleeper(std::chrono::milliseconds longestTimer) : longestTimer_(longestTimer) {}

double BootTimeSleeper::now() {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

std::unique_ptr<QObject> BootTimeSleeper::sleep(double seconds, std::function<void()> woken) {
    return std::make_unique<BootTimeWait>(seconds, std::move(woken), longestTimer_);
}

} // namespace corvelle
