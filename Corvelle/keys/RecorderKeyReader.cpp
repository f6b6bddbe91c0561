#include "keys/RecorderKeyReader.h"

#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

namespace corvelle {

namespace {

std::optional<ShortcutModifiers> modifierOfKey(std::uint16_t keyCode) {
    switch (keyCode) {
    case KeyCode::rightCommand:
    case KeyCode::command:
        return ShortcutModifiers::command();
    case KeyCode::shift:
    case KeyCode::rightShift:
        return ShortcutModifiers::shift();
    case KeyCode::option:
    case KeyCode::rightOption:
        return ShortcutModifiers::option();
    case KeyCode::control:
    case KeyCode::rightControl:
        return ShortcutModifiers::control();
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<RecorderKeyReader::Event> RecorderKeyReader::read(const QEvent& event,
                                                                const KeyboardLayout& layout) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return std::nullopt;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    Event read;
    read.nativeKeyCode = key.nativeScanCode();
    read.keyCode = KeyCodeTable::macKeyCode(read.nativeKeyCode);
    read.isPress = event.type() == QEvent::KeyPress;
    read.isAutoRepeat = key.isAutoRepeat();
    ShortcutModifiers modifiers = layout.modifiers(key.nativeModifiers());
    if (read.keyCode) {
        const std::optional<ShortcutModifiers> own = modifierOfKey(*read.keyCode);
        read.changesModifiers = own.has_value() || *read.keyCode == KeyCode::capsLock;
        if (own && !read.isAutoRepeat) {
            if (read.isPress) {
                heldModifierKeys_.insert(*read.keyCode);
                modifiers = modifiers | *own;
            } else {
                heldModifierKeys_.erase(*read.keyCode);
                modifiers = modifiers & ShortcutModifiers{static_cast<std::uint8_t>(~own->rawValue)};
            }
        }
    }
    // The state misses a right-hand key bound to a level shift rather than its modifier, and on a release it
    // drops a modifier whose other key is still down.
    for (const std::uint16_t held : heldModifierKeys_) {
        modifiers = modifiers | *modifierOfKey(held);
    }
    read.modifiers = modifiers;
    return read;
}

} // namespace corvelle
