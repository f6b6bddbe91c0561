#pragma once

#include "hyperkey/KeycodeBinding.h"

#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle {

// The HID services of the keyboards and their per-keyboard user key mapping property.
class KeyboardServices {
public:
    struct Service {
        // Zero when the service has no registry identifier.
        std::uint64_t registryID = 0;
        std::uint32_t usagePage = 0;
        std::uint32_t usage = 0;
    };

    virtual ~KeyboardServices() = default;

    // A fresh look at the services present now.
    virtual std::vector<Service> services() = 0;

    // The raw "UserKeyMapping" property as the service holds it; invalid when absent.
    virtual QVariant userKeyMapping(std::uint64_t registryID) = 0;

    // Answers whether the service accepted the property.
    virtual bool setUserKeyMapping(std::uint64_t registryID, const QVariant& mapping) = 0;

    // Where setting the mapping changes more than the property shows (an X server's keymap): the source key
    // as it is now, which restoreKeycode() puts back exactly. None where the property says everything.
    virtual std::optional<KeycodeBinding> sourceKeycode(std::uint64_t) { return std::nullopt; }
    // Answers whether the keycode holds exactly the binding again.
    virtual bool restoreKeycode(std::uint64_t, const KeycodeBinding&) { return false; }
};

} // namespace corvelle
