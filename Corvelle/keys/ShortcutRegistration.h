#pragma once

#include "keys/KeyChord.h"

#include <functional>
#include <optional>

namespace corvelle {

// How the application-shortcut controller holds its hot keys.
class ShortcutRegistration {
public:
    virtual ~ShortcutRegistration() = default;

    virtual bool isPressed() const = 0;
    virtual const std::function<void()>& onChange() const = 0;
    virtual void setOnChange(std::function<void()> onChange) = 0;
    // Makes the chord the registered hot key in place of any earlier one. True: what was asked is in force;
    // false: the chord was refused and nothing is registered any more.
    virtual bool registerChord(const std::optional<KeyChord>& chord) = 0;
    // Gives up the hot key and the event handler for good.
    virtual void invalidate() = 0;
};

} // namespace corvelle
