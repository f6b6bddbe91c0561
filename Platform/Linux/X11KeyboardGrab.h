#pragma once

#include "KeyboardGrab.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace corvelle {

// An active keyboard grab of the application's own X connection. The server reports every key to the grab
// window, whichever window has the focus. Only another grab of this connection (a menu of ours) or the
// window becoming unviewable takes it away; that arrives as a focus-out of the window.
class X11KeyboardGrab final : public KeyboardGrab, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    X11KeyboardGrab(xcb_connection_t* connection, QWindow& window);
    ~X11KeyboardGrab() override;

    // The grab on the application's own X display; without one nothing is grabbed and nothing is ever lost.
    static std::unique_ptr<KeyboardGrab> forWindow(QWindow& window);

    bool acquire() override;
    void release() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* connection_;
    QWindow& window_;
    bool held_ = false;
    // Events carry the sequence number of the last request the server had processed, so a focus change
    // caused before the current grab carries an earlier number than the grab request.
    std::uint32_t grabSequence_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace corvelle
