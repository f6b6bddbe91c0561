#pragma once

#include "KeyboardLayout.h"
#include "Linux/XkbKeyCharacters.h"

#include <memory>
#include <optional>

namespace corvelle {

// A keyboard layout of the X server, its characters read through xkbcommon. Key events carry the X11
// keycode and the X11 modifier state, as Qt's X11 backend reports them.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    // Without characters no key types anything.
    explicit XkbKeyboardLayout(std::optional<XkbKeyCharacters> characters)
        : characters_(std::move(characters)) {}

    // The layout active on the application's X display now; without X11 one in which no key types anything.
    static std::shared_ptr<const KeyboardLayout> current();

    std::optional<QString> characters(std::uint16_t keyCode) const override;
    ShortcutModifiers modifiers(std::uint32_t nativeModifiers) const override;

private:
    std::optional<XkbKeyCharacters> characters_;
};

} // namespace corvelle
