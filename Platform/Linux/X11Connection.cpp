#include "X11Connection.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace corvelle {

std::shared_ptr<X11Connection> X11Connection::open() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return nullptr;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::shared_ptr<X11Connection>(new X11Connection(connection, screens.data->root));
}

X11Connection::X11Connection(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {}

X11Connection::~X11Connection() {
    xcb_disconnect(connection_);
}

bool X11Connection::isUsable() const {
    return xcb_connection_has_error(connection_) == 0;
}

} // namespace corvelle
