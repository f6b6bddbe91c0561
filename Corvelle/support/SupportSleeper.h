#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace corvelle {

// Waits for the sponsor catalog's expiry on a clock that keeps running while the computer is suspended.
class SupportSleeper {
public:
    virtual ~SupportSleeper() = default;

    // Calls `woken` from the event loop once `seconds` have passed, never from within this call. Destroying
    // the returned wait cancels it.
    virtual std::unique_ptr<QObject> sleep(double seconds, std::function<void()> woken) = 0;
};

} // namespace corvelle
