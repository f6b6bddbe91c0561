#pragma once

#include "WindowFocus.h"

namespace corvelle {

// The focus as Qt reports it from the window system: its focus window and its application state. Without a
// GUI application there is neither.
class LinuxWindowFocus final : public WindowFocus {
    Q_OBJECT

public:
    explicit LinuxWindowFocus(QObject* parent = nullptr);

    bool isApplicationActive() const override;
    QWindow* keyWindow() const override;
};

} // namespace corvelle
