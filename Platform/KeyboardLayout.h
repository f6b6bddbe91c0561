#pragma once

#include "keys/KeyInput.h"
#include "keys/KeyLabels.h"
#include "keys/ShortcutModifiers.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// The keyboard layout in use: what its keys type, how the window system's key events report the modifiers,
// and how stored keys read under it.
class KeyboardLayout {
public:
    // The layout active on the desktop now; the user may switch layouts while the program runs.
    using Source = std::function<std::shared_ptr<const KeyboardLayout>()>;

    KeyboardLayout() = default;
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    virtual ~KeyboardLayout();

    // What the key (a virtual key code) types with no modifier held; none for a key that types nothing.
    virtual std::optional<QString> characters(std::uint16_t keyCode) const = 0;

    // The chord modifiers held in a key event's native modifier state (QKeyEvent::nativeModifiers()); the
    // locks and the other modifiers are not chord modifiers.
    virtual ShortcutModifiers modifiers(std::uint32_t nativeModifiers) const = 0;

    // A stored key named as if it were typed now. A key that types nothing in this layout keeps its stored
    // label (passed through the naming rule, so named keys read as always).
    QString label(const KeyInput& key) const;

    // label() as a labeler that keeps the layout alive.
    static KeyLabeler labeler(std::shared_ptr<const KeyboardLayout> layout);
};

} // namespace corvelle
