/*
 * Stores the key window and signals only when one is given.
 */
#include "Simulated/SimulatedWindowFocus.h"

namespace corvelle {

void SimulatedWindowFocus::setKeyWindow(QWindow* window) {
    keyWindow_ = window;
    if (window != nullptr) {
        Q_EMIT windowBecameKey(window);
    }
}

} // namespace corvelle
