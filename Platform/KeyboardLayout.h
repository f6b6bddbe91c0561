#pragma once

#include "keys/KeyInput.h"
#include "keys/KeyLabels.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace corvelle {

// The keyboard layout in use: what its keys type, and how stored keys read under it.
class KeyboardLayout {
public:
    KeyboardLayout() = default;
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    virtual ~KeyboardLayout();

    // The layout active on the desktop now; without X11 one in which no key types anything.
    static std::shared_ptr<const KeyboardLayout> current();

    // What the key (a virtual key code) types with no modifier held; none for a key that types nothing.
    virtual std::optional<QString> characters(std::uint16_t keyCode) const = 0;

    // A stored key named as if it were typed now. A key that types nothing in this layout keeps its stored
    // label (passed through the naming rule, so named keys read as always).
    QString label(const KeyInput& key) const;

    // label() as a labeler that keeps the layout alive.
    static KeyLabeler labeler(std::shared_ptr<const KeyboardLayout> layout);
};

} // namespace corvelle
