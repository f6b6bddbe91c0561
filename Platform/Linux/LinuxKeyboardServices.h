#pragma once

#include "KeyboardServices.h"

namespace corvelle {

// A Linux desktop lets no program remap a keyboard's keys for the session, so no keyboard is listed.
class LinuxKeyboardServices final : public KeyboardServices {
public:
    std::vector<Service> services() override { return {}; }
    QVariant userKeyMapping(std::uint64_t) override { return {}; }
    bool setUserKeyMapping(std::uint64_t, const QVariant&) override { return false; }
};

} // namespace corvelle
