#pragma once

#include "KeyboardServices.h"

namespace corvelle {

// Without an X server (a Wayland-only session) no program may remap the keyboard, so none is listed.
class LinuxKeyboardServices final : public KeyboardServices {
public:
    std::vector<Service> services() override { return {}; }
    QVariant userKeyMapping(std::uint64_t) override { return {}; }
    bool setUserKeyMapping(std::uint64_t, const QVariant&) override { return false; }
};

} // namespace corvelle
