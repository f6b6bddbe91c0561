#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace corvelle {

// The top-level windows of an X11 session as its window manager publishes them (EWMH), and the requests a
// pager sends to it. Without a connection there are no windows and every request fails.
class X11Windows {
public:
    struct Window {
        std::uint32_t id = 0;
        // The two strings of WM_CLASS.
        QString instance;
        QString windowClass;
        // _NET_WM_PID, 0 when the window names none.
        qint64 processIdentifier = 0;
        // Iconified (_NET_WM_STATE_HIDDEN).
        bool hidden = false;
        bool skipsTaskbar = false;
    };

    explicit X11Windows(xcb_connection_t* connection);
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // The connection of this process's GUI when it runs on X11, else none.
    static xcb_connection_t* applicationConnection();

    bool isAvailable() const { return connection_ != nullptr; }
    // The connection as given, also when it proved unusable.
    xcb_connection_t* connection() const { return given_; }
    // The managed windows from bottom to top of the stacking order.
    QList<Window> windows() const;
    std::optional<std::uint32_t> activeWindow() const;

    // Asks the window manager to iconify the window (ICCCM WM_CHANGE_STATE).
    bool iconify(std::uint32_t window);
    // Asks the window manager to raise, map and focus the window (_NET_ACTIVE_WINDOW from a pager).
    bool activate(std::uint32_t window);

private:
    std::uint32_t atom(const char* name) const;
    QList<std::uint32_t> windowList(std::uint32_t property) const;
    bool sendToRoot(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5]);

    xcb_connection_t* given_;
    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    mutable QHash<QByteArray, std::uint32_t> atoms_;
};

} // namespace corvelle
