#pragma once

#include "keys/KeyChord.h"

#include <QString>

#include <array>
#include <optional>

namespace corvelle {

// The preset activation chords.
class Shortcut {
public:
    enum Value : std::uint8_t {
        controlOptionCommandSpace,
        optionCommand,
        controlOption,
        controlShift,
        commandShift
    };

    constexpr Shortcut(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Shortcut, 5> allCases() {
        return {controlOptionCommandSpace, optionCommand, controlOption, controlShift, commandShift};
    }
    static std::optional<Shortcut> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    QString symbols() const;
    KeyChord chord() const;

private:
    Value value_;
};

} // namespace corvelle
