#pragma once

#include "KeyboardLayout.h"
#include "Linux/XkbKeyCharacters.h"

namespace corvelle {

// A keyboard layout read through xkbcommon.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    explicit XkbKeyboardLayout(XkbKeyCharacters characters) : characters_(std::move(characters)) {}

    std::optional<QString> characters(std::uint16_t keyCode) const override {
        return characters_.characters(keyCode);
    }

private:
    XkbKeyCharacters characters_;
};

} // namespace corvelle
