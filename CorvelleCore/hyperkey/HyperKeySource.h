#pragma once

#include "foundation/JsonForward.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutModifiers.h"

#include <QString>

#include <array>
#include <cstdint>

namespace corvelle {

// The physical key given up as the hyper key: a virtual key code and its stored label. The presets' labels
// keep the other platform's names, which settings files hold; displayLabel() is what the user sees.
struct HyperKeySource {
    std::uint16_t code = 0;
    QString label;

    static HyperKeySource capsLock() { return {KeyCode::capsLock, QStringLiteral("Caps Lock")}; }
    static HyperKeySource rightCommand() { return {KeyCode::rightCommand, QStringLiteral("右 Command")}; }
    static HyperKeySource rightOption() { return {KeyCode::rightOption, QStringLiteral("右 Option")}; }
    static HyperKeySource rightControl() { return {KeyCode::rightControl, QStringLiteral("右 Control")}; }
    static HyperKeySource f18() { return {KeyCode::f18, QStringLiteral("F18")}; }
    static HyperKeySource f19() { return {KeyCode::f19, QStringLiteral("F19")}; }
    static std::array<HyperKeySource, 6> presets() {
        return {capsLock(), rightCommand(), rightOption(), rightControl(), f18(), f19()};
    }

    // A non-empty label of at most 24 graphemes and a code below 128 that is not reserved (Return, Tab,
    // Space, Delete, Escape, the left modifiers, right Shift, Fn, keypad Enter, Forward Delete, arrows).
    bool isValid() const;
    bool isCapsLock() const { return code == KeyCode::capsLock; }
    // The presets of the right modifier keys by this desktop's names ("右 Super"); any other source by its
    // stored label.
    QString displayLabel() const;
    // The modifier the key itself produces: right Command, Control and Option give theirs, others none.
    ShortcutModifiers originalModifier() const;

    bool operator==(const HyperKeySource&) const = default;

    void toJson(Json::Writer& out) const;
    static HyperKeySource fromJson(const Json::Value& value);
};

} // namespace corvelle
