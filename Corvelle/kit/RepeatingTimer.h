#pragma once

#include <functional>
#include <memory>

namespace corvelle {

// Runs an action on the main thread at a fixed interval until the timer is destroyed.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;

    // The QTimer-backed timer the program uses.
    static std::unique_ptr<RepeatingTimer> start(double seconds, std::function<void()> tick);
};

// How a service starts its repeating timers, so that a test can tick them without waiting.
using RepeatingTimerFactory =
    std::function<std::unique_ptr<RepeatingTimer>(double seconds, std::function<void()> tick)>;

} // namespace corvelle
