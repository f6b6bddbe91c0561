#pragma once

#include <QObject>

namespace corvelle {

// Sleep and wake of the machine, and the user session giving up or regaining the screen.
class SystemEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Begins to watch; nothing is reported before. Later calls do nothing.
    virtual void start() {}

Q_SIGNALS:
    void willSleep();
    void didWake();
    void sessionResigned();
    void sessionBecameActive();
};

} // namespace corvelle
