#include "Linux/X11Compositor.h"

#include "Linux/X11Windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace corvelle {

bool X11Compositor::isRunning() {
    xcb_connection_t* connection = X11Windows::applicationConnection();
    if (connection == nullptr) {
        return true;
    }
    static constexpr char selection[] = "_NET_WM_CM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(selection), selection),
                              nullptr),
        &std::free);
    // Only interned when some client uses it: without the atom nobody owns the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace corvelle
