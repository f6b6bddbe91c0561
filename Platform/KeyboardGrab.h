#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWindow;

namespace corvelle {

// Holds the whole keyboard for one shown window, so that its keys reach the program while another
// application keeps the focus.
class KeyboardGrab : public QObject {
    Q_OBJECT

public:
    // Makes the grab for one window of the program.
    using Factory = std::function<std::unique_ptr<KeyboardGrab>(QWindow& window)>;

    using QObject::QObject;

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
