#include "X11Windows.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace corvelle {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Errors are taken here, so they never reach the event queue of the GUI that shares the connection.
Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* connection,
                                              xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

constexpr std::uint32_t iconicState = 3;
constexpr std::uint32_t sourcePager = 2;

} // namespace

X11Windows::X11Windows(xcb_connection_t* connection) : given_(connection), connection_(connection) {
    if (!connection_ || xcb_connection_has_error(connection_)) {
        connection_ = nullptr;
        return;
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    if (screens.rem == 0) {
        connection_ = nullptr;
        return;
    }
    root_ = screens.data->root;
}

xcb_connection_t* X11Windows::applicationConnection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t X11Windows::atom(const char* name) const {
    const QByteArray key(name);
    if (const auto found = atoms_.constFind(key); found != atoms_.constEnd()) {
        return *found;
    }
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(key.size()), name), &error));
    std::free(error);
    const std::uint32_t value = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    if (value != XCB_ATOM_NONE) {
        atoms_.insert(key, value);
    }
    return value;
}

QList<std::uint32_t> X11Windows::windowList(std::uint32_t property) const {
    QList<std::uint32_t> result;
    const Reply<xcb_get_property_reply_t> reply = propertyReply(
        connection_, xcb_get_property(connection_, 0, root_, property, XCB_ATOM_WINDOW, 0, 4096));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW) {
        return result;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int index = 0; index < count; ++index) {
        result.append(values[index]);
    }
    return result;
}

QList<X11Windows::Window> X11Windows::windows() const {
    QList<Window> result;
    if (!connection_) {
        return result;
    }
    QList<std::uint32_t> ids = windowList(atom("_NET_CLIENT_LIST_STACKING"));
    if (ids.isEmpty()) {
        ids = windowList(atom("_NET_CLIENT_LIST"));
    }
    const std::uint32_t pidAtom = atom("_NET_WM_PID");
    const std::uint32_t stateAtom = atom("_NET_WM_STATE");
    const std::uint32_t hiddenAtom = atom("_NET_WM_STATE_HIDDEN");
    const std::uint32_t skipTaskbarAtom = atom("_NET_WM_STATE_SKIP_TASKBAR");
    struct Cookies {
        xcb_get_property_cookie_t windowClass, pid, state;
    };
    QList<Cookies> cookies;
    for (const std::uint32_t id : ids) {
        cookies.append({xcb_get_property(connection_, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                        xcb_get_property(connection_, 0, id, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                        xcb_get_property(connection_, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 64)});
    }
    for (qsizetype index = 0; index < ids.size(); ++index) {
        Window window;
        window.id = ids[index];
        const auto classReply = propertyReply(connection_, cookies[index].windowClass);
        const auto pidReply = propertyReply(connection_, cookies[index].pid);
        const auto stateReply = propertyReply(connection_, cookies[index].state);
        if (!classReply && !pidReply && !stateReply) {
            // The window went away between the list and the questions.
            continue;
        }
        if (classReply && classReply->format == 8) {
            const auto* text = static_cast<const char*>(xcb_get_property_value(classReply.get()));
            const int length = xcb_get_property_value_length(classReply.get());
            const QList<QByteArray> parts = QByteArray(text, length).split('\0');
            window.instance = QString::fromLocal8Bit(parts.value(0));
            window.windowClass = QString::fromLocal8Bit(parts.value(1));
        }
        if (pidReply && pidReply->format == 32 && xcb_get_property_value_length(pidReply.get()) >= 4) {
            window.processIdentifier =
                *static_cast<const std::uint32_t*>(xcb_get_property_value(pidReply.get()));
        }
        if (stateReply && stateReply->format == 32) {
            const auto* states = static_cast<const std::uint32_t*>(xcb_get_property_value(stateReply.get()));
            const int count = xcb_get_property_value_length(stateReply.get()) / 4;
            for (int state = 0; state < count; ++state) {
                window.hidden = window.hidden || (hiddenAtom != XCB_ATOM_NONE && states[state] == hiddenAtom);
                window.skipsTaskbar = window.skipsTaskbar ||
                                      (skipTaskbarAtom != XCB_ATOM_NONE && states[state] == skipTaskbarAtom);
            }
        }
        result.append(window);
    }
    return result;
}

std::optional<std::uint32_t> X11Windows::activeWindow() const {
    if (!connection_) {
        return std::nullopt;
    }
    const QList<std::uint32_t> active = windowList(atom("_NET_ACTIVE_WINDOW"));
    if (active.isEmpty() || active.front() == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return active.front();
}

bool X11Windows::sendToRoot(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5]) {
    if (!connection_ || type == XCB_ATOM_NONE) {
        return false;
    }
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data, sizeof data);
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection_) > 0 && !xcb_connection_has_error(connection_);
}

bool X11Windows::iconify(std::uint32_t window) {
    return connection_ && sendToRoot(window, atom("WM_CHANGE_STATE"), {iconicState, 0, 0, 0, 0});
}

bool X11Windows::activate(std::uint32_t window) {
    return connection_ &&
           sendToRoot(window, atom("_NET_ACTIVE_WINDOW"), {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
}

} // namespace corvelle
