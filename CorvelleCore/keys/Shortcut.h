/*
 * Defines the five preset activation chords as one compile-time table that ties each enumerator to
 * a raw string, a display title, a modifier set and an optional key. chord() turns the chosen
 * preset into a KeyChord, and symbols() goes through that chord instead of the row's title.
 */
#pragma once

#include "foundation/Enumeration.h"
#include "keys/KeyChord.h"
#include "keys/KeyCode.h"

namespace corvelle {

// The preset activation chords.
struct Shortcut : Enumeration<Shortcut> {
    enum Value : std::uint8_t {
        controlOptionCommandSpace,
        optionCommand,
        controlOption,
        controlShift,
        commandShift
    };
    // An empty keyCode differs from a key whose code is 0, which is why the field is optional and
    // not a plain number.
    struct Row {
        Value value;
        QStringView rawValue;
        QStringView title;
        ShortcutModifiers modifiers;
        // The key pressed with the modifiers; none where the chord is the modifiers alone.
        std::optional<std::uint16_t> keyCode;
    };
    // The rows follow the enumerators' order. A new preset needs an enumerator, a row and a larger
    // array size; a size beyond the rows given still compiles and leaves a blank row whose value
    // is 0, the same as controlOptionCommandSpace.
    static constexpr std::array<Row, 5> table{{
        {controlOptionCommandSpace, u"controlOptionCommandSpace", u"Ctrl + Alt + Super + 空格",
         ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command(),
         KeyCode::space},
        {optionCommand, u"optionCommand", u"Alt + Super",
         ShortcutModifiers::option() | ShortcutModifiers::command(), std::nullopt},
        {controlOption, u"controlOption", u"Ctrl + Alt",
         ShortcutModifiers::control() | ShortcutModifiers::option(), std::nullopt},
        {controlShift, u"controlShift", u"Ctrl + Shift",
         ShortcutModifiers::control() | ShortcutModifiers::shift(), std::nullopt},
        {commandShift, u"commandShift", u"Shift + Super",
         ShortcutModifiers::shift() | ShortcutModifiers::command(), std::nullopt},
    }};

    using Enumeration::Enumeration;

    QString symbols() const { return chord().symbols(); }
    KeyChord chord() const;
};

} // namespace corvelle
