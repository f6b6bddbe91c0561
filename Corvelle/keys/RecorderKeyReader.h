#pragma once

#include "KeyboardLayout.h"
#include "keys/ShortcutModifiers.h"

#include <QKeyEvent>

#include <cstdint>
#include <optional>
#include <set>

namespace corvelle {

// Reads the window system's key events the way the recorders need them. The event's modifier state is the
// one from before the event, so the reader follows the modifier keys itself to know the modifiers held once
// the event is done, the way a modifier-change event of the original platform carries them.
class RecorderKeyReader {
public:
    struct Event {
        // The X11 keycode; keys without a virtual key code have one too.
        std::uint32_t nativeKeyCode = 0;
        std::optional<std::uint16_t> keyCode;
        bool isPress = false;
        bool isAutoRepeat = false;
        // A modifier key or Caps Lock: its press and its release are modifier changes.
        bool changesModifiers = false;
        // Held once the event is done; Caps Lock and the other locks are not modifiers here.
        ShortcutModifiers modifiers;
    };

    // None for an event that is not a key press or release. The layout reads the event's modifier state.
    std::optional<Event> read(const QEvent& event, const KeyboardLayout& layout);
    // Forgets the modifier keys seen down, for a new recording.
    void reset() { heldModifierKeys_.clear(); }

private:
    std::set<std::uint16_t> heldModifierKeys_;
};

} // namespace corvelle
