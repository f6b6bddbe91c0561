#include "kit/OneShotTimer.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace corvelle {

namespace {

class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer(double seconds, std::function<void()> action) {
        const auto delay = std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000));
        // The context object cancels the call when it goes; it is not the sender, so it may go during the
        // call.
        QTimer::singleShot(delay, Qt::PreciseTimer, &context_, std::move(action));
    }

private:
    QObject context_;
};

} // namespace

std::unique_ptr<OneShotTimer> OneShotTimer::start(double seconds, std::function<void()> action) {
    return std::make_unique<QtOneShotTimer>(seconds, std::move(action));
}

} // namespace corvelle
