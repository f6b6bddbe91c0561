#pragma once

#include "kit/OneShotTimer.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvelle::test {

// One-shot timers that fire only when the test says so; each remembers its delay and whether its owner
// cancelled it by destroying it.
class ManualTimers {
public:
    struct Timer {
        double seconds = 0;
        std::function<void()> action;
        bool cancelled = false;
        bool fired = false;
    };

    OneShotTimerFactory factory();

    const std::vector<std::shared_ptr<Timer>>& started() const { return timers_; }
    // Fires the timer unless it was cancelled; answers whether it ran.
    bool fire(std::size_t index);

private:
    std::vector<std::shared_ptr<Timer>> timers_;
};

} // namespace corvelle::test
