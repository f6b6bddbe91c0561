#pragma once

#include "foundation/JsonForward.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace corvelle {

// A bit set of the four modifiers; the four higher bits name nothing and make a chord invalid.
struct ShortcutModifiers {
    std::uint8_t rawValue = 0;

    static constexpr std::uint8_t controlBit = 1;
    static constexpr std::uint8_t optionBit = 2;
    static constexpr std::uint8_t shiftBit = 4;
    static constexpr std::uint8_t commandBit = 8;

    static constexpr ShortcutModifiers none() { return {0}; }
    static constexpr ShortcutModifiers control() { return {controlBit}; }
    static constexpr ShortcutModifiers option() { return {optionBit}; }
    static constexpr ShortcutModifiers shift() { return {shiftBit}; }
    static constexpr ShortcutModifiers command() { return {commandBit}; }
    static constexpr ShortcutModifiers all() { return {15}; }

    constexpr bool contains(ShortcutModifiers other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool intersects(ShortcutModifiers other) const { return (rawValue & other.rawValue) != 0; }
    constexpr ShortcutModifiers operator|(ShortcutModifiers other) const {
        return {static_cast<std::uint8_t>(rawValue | other.rawValue)};
    }
    constexpr ShortcutModifiers operator&(ShortcutModifiers other) const {
        return {static_cast<std::uint8_t>(rawValue & other.rawValue)};
    }
    constexpr bool operator==(const ShortcutModifiers&) const = default;

    // The modifiers by this desktop's names, where the other platform shows its symbols: "Ctrl Alt Shift
    // Super" order, single spaces; empty for the empty set.
    QString symbols() const;
    // The same names in the order of the word forms: "Ctrl", "Alt", "Super", "Shift".
    QStringList words() const;

    // The hot-key modifier mask the platform's hot-key centre takes: command 256, shift 512, option 2048,
    // control 4096.
    constexpr std::uint32_t carbonFlags() const {
        std::uint32_t flags = 0;
        if (contains(command())) {
            flags |= 256;
        }
        if (contains(shift())) {
            flags |= 512;
        }
        if (contains(option())) {
            flags |= 2048;
        }
        if (contains(control())) {
            flags |= 4096;
        }
        return flags;
    }

    void toJson(Json::Writer& out) const;
    static ShortcutModifiers fromJson(const Json::Value& value);
};

} // namespace corvelle
