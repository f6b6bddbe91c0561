#pragma once

#include <QObject>

#include <memory>

class QWindow;

namespace corvelle {

// Holds the whole keyboard for one shown window, so that its keys reach the program while another
// application keeps the focus.
class KeyboardGrab : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The grab of the desktop the program runs on; where the window system has none, nothing is grabbed and
    // nothing is ever lost.
    static std::unique_ptr<KeyboardGrab> forWindow(QWindow& window);

    // The window must be shown. True when the keyboard is held.
    virtual bool acquire() = 0;
    virtual void release() = 0;

Q_SIGNALS:
    // The keyboard went elsewhere without release(). Reported on a later turn of the event loop, and only
    // when no acquire() or release() has happened since: a notice of an earlier grab never reaches a later
    // one.
    void lost();
};

} // namespace corvelle
