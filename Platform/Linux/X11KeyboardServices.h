#pragma once

#include "KeyboardServices.h"

#include <memory>

namespace corvelle {

class X11Connection;

// The X server's core keyboard as the one keyboard. Its user key mapping is read from and written to the
// server's keymap, where a change outlives this process like a keyboard's own mapping: Caps Lock mapped to
// F18 is Caps Lock's keycode bound to F18 alone and out of every modifier row (a keycode left in Lock or
// Control would still lock or control). The binding from before the change is journaled, so that a restore
// puts back exactly what was there, a user's own remapping included.
class X11KeyboardServices final : public KeyboardServices {
public:
    explicit X11KeyboardServices(std::shared_ptr<X11Connection> connection);
    ~X11KeyboardServices() override;

    std::vector<Service> services() override;
    QVariant userKeyMapping(std::uint64_t registryID) override;
    bool setUserKeyMapping(std::uint64_t registryID, const QVariant& mapping) override;
    std::optional<KeycodeBinding> sourceKeycode(std::uint64_t registryID) override;
    bool restoreKeycode(std::uint64_t registryID, const KeycodeBinding& binding) override;

    // The registry identifier of the core keyboard.
    static constexpr std::uint64_t coreKeyboard = 1;

private:
    std::optional<KeycodeBinding> binding(std::uint8_t keycode);
    bool bind(const KeycodeBinding& binding);

    std::shared_ptr<X11Connection> connection_;
};

} // namespace corvelle
