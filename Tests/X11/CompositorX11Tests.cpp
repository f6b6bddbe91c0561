/*
 * Checks X11Compositor against a real X server. A second client takes the compositing manager's
 * selection with a small window, and the answer has to turn true, then false again once that
 * window is destroyed. The client and the code under test use different connections, whose
 * requests the server does not order against each other, so a change has to be confirmed before
 * the next question.
 */
#include "Linux/X11Compositor.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace corvelle;

namespace {

// xcb allocates replies with malloc, so they are released with free, not delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A client of its own on the test's X server that takes the compositing manager's selection with a window.
class CompositingClient {
public:
    CompositingClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~CompositingClient() { xcb_disconnect(connection_); }
    CompositingClient(const CompositingClient&) = delete;
    CompositingClient& operator=(const CompositingClient&) = delete;

    bool isConnected() const { return xcb_connection_has_error(connection_) == 0; }

    void takeSelection() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // The window is never mapped: owning a selection takes a window, not a visible one.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        static constexpr char name[] = "_NET_WM_CM_S0";
        // The 0 lets the server create the atom if no client has named it yet, as on a fresh
        // display.
        const Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name),
                                  nullptr),
            &std::free);
        ASSERT_TRUE(atom);
        xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
        // A round trip, so that the server has handled the request before the check asks.
        const Reply<xcb_get_input_focus_reply_t> sync(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
        ASSERT_TRUE(sync);
    }

    void dropSelection() {
        xcb_destroy_window(connection_, window_);
        // Destroying the window is only queued until this reply has come back.
        const Reply<xcb_get_input_focus_reply_t> sync(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
        ASSERT_TRUE(sync);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

} // namespace

TEST(CompositorX11, ACompositorRunsWhileAClientOwnsItsSelection) {
    ASSERT_FALSE(X11Compositor().isRunning());
    CompositingClient client;
    ASSERT_TRUE(client.isConnected());
    client.takeSelection();
    EXPECT_TRUE(X11Compositor().isRunning());
    // The selection goes with the window that owned it.
    client.dropSelection();
    EXPECT_FALSE(X11Compositor().isRunning());
}
