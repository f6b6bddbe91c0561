#include "hyperkey/ManualTimers.h"

namespace corvelle::test {

namespace {
class Handle final : public OneShotTimer {
public:
    explicit Handle(std::shared_ptr<ManualTimers::Timer> timer) : timer_(std::move(timer)) {}
    ~Handle() override {
        if (!timer_->fired) {
            timer_->cancelled = true;
        }
    }

private:
    std::shared_ptr<ManualTimers::Timer> timer_;
};
} // namespace

OneShotTimerFactory ManualTimers::factory() {
    return [this](double seconds, std::function<void()> action) -> std::unique_ptr<OneShotTimer> {
        auto timer = std::make_shared<Timer>(Timer{seconds, std::move(action), false, false});
        timers_.push_back(timer);
        return std::make_unique<Handle>(timer);
    };
}

bool ManualTimers::fire(std::size_t index) {
    const std::shared_ptr<Timer> timer = timers_.at(index);
    if (timer->cancelled || timer->fired) {
        return false;
    }
    timer->fired = true;
    // A copy: the action may destroy the handle, and a cancelled timer must still have run to the end.
    const std::function<void()> action = timer->action;
    action();
    return true;
}

} // namespace corvelle::test
