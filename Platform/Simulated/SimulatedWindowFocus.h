#pragma once

#include "WindowFocus.h"

#include <QPointer>

namespace corvelle {

// The focus as the test sets it, within this process: inactive with no key window until then.
class SimulatedWindowFocus final : public WindowFocus {
    Q_OBJECT

public:
    using WindowFocus::WindowFocus;

    bool isApplicationActive() const override { return active_; }
    QWindow* keyWindow() const override { return keyWindow_; }

    void setApplicationActive(bool active) { active_ = active; }
    // Gives `window` the focus and reports it; none takes the focus from every window.
    void setKeyWindow(QWindow* window);

private:
    bool active_ = false;
    QPointer<QWindow> keyWindow_;
};

} // namespace corvelle
