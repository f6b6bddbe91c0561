#pragma once

#include "KeyInput.h"
#include "ShortcutModifiers.h"

#include <QJsonObject>

#include <optional>

namespace corvelle {

// Modifiers with an optional key; without a key the chord is pressed while exactly its modifiers are held.
struct KeyChord {
    ShortcutModifiers modifiers;
    std::optional<KeyInput> key;

    bool isValid() const;
    QString symbols() const;
    bool isPressed(ShortcutModifiers held, bool keyIsDown) const;
    bool isFullyReleased(ShortcutModifiers held, bool keyIsDown) const;
    // Same modifiers and same key code; labels are ignored, so another layout's recording counts as the same
    // keys.
    bool hasSameKeys(const KeyChord& other) const;

    bool operator==(const KeyChord&) const = default;

    QJsonObject toJson() const;
    static KeyChord fromJson(const QJsonValue& value);
};

} // namespace corvelle
