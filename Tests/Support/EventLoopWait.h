#pragma once

#include <functional>

namespace corvelle::test {

// A GUI application for the whole test process (offscreen in the tests' environment), made on first use.
void ensureGuiApplication();

// Runs the event loop until the condition holds; false when it still does not after a generous safety limit.
bool waitUntil(const std::function<bool()>& condition);

// Runs the events that are due now, including zero-delay timers.
void processPendingEvents();

} // namespace corvelle::test
