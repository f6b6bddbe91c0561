#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace corvelle {

// Runs an action once on the main thread after a delay, unless the timer is destroyed first. Destroying it
// from inside its own action is allowed.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;

    // The QTimer-backed timer the program uses.
    static std::unique_ptr<OneShotTimer> start(double seconds, std::function<void()> action);
};

// How a service starts its timers, so that a test can run them without waiting.
using OneShotTimerFactory =
    std::function<std::unique_ptr<OneShotTimer>(double seconds, std::function<void()> action)>;

} // namespace corvelle
