#pragma once

struct xcb_connection_t;

namespace corvelle::X11Compositor {

// True when a client owns the compositing manager's selection of the first screen.
bool isRunning(xcb_connection_t* connection);

} // namespace corvelle::X11Compositor
