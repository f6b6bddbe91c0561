#pragma once

#include <QObject>
#include <QWindow>

namespace corvelle {

// Which of the program's windows has the keyboard focus (the key window), and whether the program is the
// active application.
class WindowFocus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isApplicationActive() const = 0;
    // None while no window of the program has the focus.
    virtual QWindow* keyWindow() const = 0;

Q_SIGNALS:
    // A window of the program received the keyboard focus.
    void windowBecameKey(QWindow* window);
};

} // namespace corvelle
