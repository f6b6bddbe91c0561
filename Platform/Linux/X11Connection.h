#pragma once

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace corvelle {

// A connection of our own to the X server that DISPLAY names, apart from Qt's: the watchdog has no
// application, and the event tap reads its events itself. Closed when the last holder lets go.
class X11Connection {
public:
    // None without an X server to connect to (a Wayland-only session, or none at all).
    static std::shared_ptr<X11Connection> open();

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    std::uint32_t root() const { return root_; }
    // False once the server went away.
    bool isUsable() const;

private:
    X11Connection(xcb_connection_t* connection, std::uint32_t root);

    xcb_connection_t* connection_;
    std::uint32_t root_;
};

} // namespace corvelle
