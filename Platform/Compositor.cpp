/*
 * Asks over the X11 connection whether a compositor runs, and answers true when there is no
 * connection.
 */
#include "Compositor.h"

#include "Linux/X11Compositor.h"
#include "Linux/X11Windows.h"

namespace corvelle {

bool hasCompositor() {
    xcb_connection_t* connection = X11Windows::applicationConnection();
    return connection == nullptr || X11Compositor::isRunning(connection);
}

} // namespace corvelle
