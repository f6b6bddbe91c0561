/*
 * Turns a shortcut's row into a chord; without characters, unnamed keys are labelled by code.
 */
#include "keys/Shortcut.h"

namespace corvelle {

KeyChord Shortcut::chord() const {
    if (!row().keyCode) {
        return {row().modifiers, std::nullopt};
    }
    return {row().modifiers, KeyLabels::input(*row().keyCode, std::nullopt, std::nullopt)};
}

} // namespace corvelle
