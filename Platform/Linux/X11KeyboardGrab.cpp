#include "Linux/X11KeyboardGrab.h"

#include "Linux/X11Windows.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace corvelle {

namespace {

class NoKeyboardGrab final : public KeyboardGrab {
public:
    bool acquire() override { return false; }
    void release() override {}
};

} // namespace

std::unique_ptr<KeyboardGrab> X11KeyboardGrab::forWindow(QWindow& window) {
    xcb_connection_t* connection = X11Windows::applicationConnection();
    if (connection == nullptr) {
        return std::make_unique<NoKeyboardGrab>();
    }
    return std::make_unique<X11KeyboardGrab>(connection, window);
}

X11KeyboardGrab::X11KeyboardGrab(xcb_connection_t* connection, QWindow& window)
    : connection_(connection), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyboardGrab::~X11KeyboardGrab() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    release();
}

bool X11KeyboardGrab::acquire() {
    ++generation_;
    const xcb_grab_keyboard_cookie_t cookie =
        xcb_grab_keyboard(connection_, 0, static_cast<xcb_window_t>(window_.winId()), XCB_CURRENT_TIME,
                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(connection_, cookie, nullptr), &std::free);
    held_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    grabSequence_ = cookie.sequence;
    return held_;
}

void X11KeyboardGrab::release() {
    ++generation_;
    if (!held_) {
        return;
    }
    held_ = false;
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

bool X11KeyboardGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (!held_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_OUT) {
        return false;
    }
    const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(event);
    // Focus moving while the grab stays (NotifyWhileGrabbed) or a pointer-only notice takes nothing away.
    const bool grabEnded = focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
    const bool current = static_cast<std::int32_t>(event->full_sequence - grabSequence_) >= 0;
    if (focus->event != static_cast<xcb_window_t>(window_.winId()) || !grabEnded ||
        focus->detail == XCB_NOTIFY_DETAIL_POINTER || !current) {
        return false;
    }
    held_ = false;
    // Never inside the event dispatch: whoever hears of it may close windows.
    QMetaObject::invokeMethod(
        this,
        [this, generation = generation_] {
            if (generation == generation_) {
                Q_EMIT lost();
            }
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace corvelle
