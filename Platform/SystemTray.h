#pragma once

namespace corvelle {

// Whether the desktop shows status items: without a tray host the status item, and its menu, cannot be
// reached.
class SystemTray {
public:
    virtual ~SystemTray() = default;

    virtual bool isAvailable() = 0;
};

} // namespace corvelle
