/*
 * Wraps a QTimer that the returned object owns, so destroying that object ends the ticks.
 */
#include "kit/RepeatingTimer.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace corvelle {

namespace {

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(double seconds, std::function<void()> tick) {
        // Rounds to whole milliseconds and takes a negative delay as 0: 0.0166 s becomes 17 ms.
        timer_.setInterval(std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000)));
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
    }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<RepeatingTimer> RepeatingTimer::start(double seconds, std::function<void()> tick) {
    return std::make_unique<QtRepeatingTimer>(seconds, std::move(tick));
}

} // namespace corvelle
