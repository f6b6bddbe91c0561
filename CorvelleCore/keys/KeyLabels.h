#pragma once

#include "keys/KeyInput.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace corvelle {

// Maps a stored key to its label for the keyboard layout in use.
using KeyLabeler = std::function<QString(const KeyInput&)>;

namespace KeyLabels {

// The one key-naming rule: named keys get their fixed label; others the key event's characters (those with no
// modifiers applied, else those ignoring modifiers) without control characters, upper-cased, which may come
// out empty; a key without characters is named by its code.
KeyInput input(std::uint16_t keyCode, const std::optional<QString>& charactersWithoutModifiers,
               const std::optional<QString>& charactersIgnoringModifiers);

// A stored key relabelled as if it were typed now with its label as the characters.
QString currentLayoutLabel(const KeyInput& key);

} // namespace KeyLabels
} // namespace corvelle
