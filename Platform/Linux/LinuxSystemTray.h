#pragma once

#include "SystemTray.h"

namespace corvelle {

// A tray host of the session, as Qt finds one: a status-notifier host on the session bus or the X11 tray
// selection's owner.
class LinuxSystemTray final : public SystemTray {
public:
    bool isAvailable() override;
};

} // namespace corvelle
