#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct xkb_state;

namespace corvelle {

// What each key types in one keyboard layout with no modifiers held, looked up by virtual key code.
class XkbKeyCharacters {
public:
    // The layout active on the application's X display right now; none without X11.
    static std::optional<XkbKeyCharacters> currentLayout();
    // A layout by its XKB names (evdev rules, pc105 model), for example "de" or "us".
    static std::optional<XkbKeyCharacters> fromNames(const QString& layout, const QString& variant = {});

    // None for a key this table does not know, and for a key that types nothing (function keys, arrows, dead
    // keys).
    std::optional<QString> characters(std::uint16_t macKeyCode) const;

private:
    struct StateDeleter {
        void operator()(xkb_state* state) const;
    };

    explicit XkbKeyCharacters(xkb_state* state) : state_(state) {}

    std::unique_ptr<xkb_state, StateDeleter> state_;
};

} // namespace corvelle
