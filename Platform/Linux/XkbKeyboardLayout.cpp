#include "Linux/XkbKeyboardLayout.h"

#include "keys/KeyCodeTable.h"

namespace corvelle {

std::shared_ptr<const KeyboardLayout> XkbKeyboardLayout::current() {
    return std::make_shared<XkbKeyboardLayout>(XkbKeyCharacters::currentLayout());
}

std::optional<QString> XkbKeyboardLayout::characters(std::uint16_t keyCode) const {
    return characters_ ? characters_->characters(keyCode) : std::nullopt;
}

ShortcutModifiers XkbKeyboardLayout::modifiers(std::uint32_t nativeModifiers) const {
    ShortcutModifiers modifiers;
    if ((nativeModifiers & KeyCodeTable::x11ControlMask) != 0) {
        modifiers = modifiers | ShortcutModifiers::control();
    }
    if ((nativeModifiers & KeyCodeTable::x11Mod1Mask) != 0) {
        modifiers = modifiers | ShortcutModifiers::option();
    }
    if ((nativeModifiers & KeyCodeTable::x11ShiftMask) != 0) {
        modifiers = modifiers | ShortcutModifiers::shift();
    }
    if ((nativeModifiers & KeyCodeTable::x11Mod4Mask) != 0) {
        modifiers = modifiers | ShortcutModifiers::command();
    }
    return modifiers;
}

} // namespace corvelle
