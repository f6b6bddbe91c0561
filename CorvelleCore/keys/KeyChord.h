#pragma once

#include "foundation/JsonForward.h"
#include "keys/KeyInput.h"
#include "keys/KeyLabels.h"
#include "keys/ShortcutModifiers.h"

#include <QStringList>

#include <optional>

namespace corvelle {

// Modifiers with an optional key; without a key the chord is pressed while exactly its modifiers are held.
struct KeyChord {
    ShortcutModifiers modifiers;
    std::optional<KeyInput> key;

    bool isValid() const;
    // Usable as an application's global hot key: a valid chord that has a key.
    bool isApplicationShortcut() const;
    // Usable as a companion of the hyper key: only the four modifier bits, none at all allowed, and a usable
    // key.
    bool isHyperApplicationShortcut() const;
    QString symbols() const;
    bool isPressed(ShortcutModifiers held, bool keyIsDown) const;
    bool isFullyReleased(ShortcutModifiers held, bool keyIsDown) const;
    // Same modifiers and same key code; labels are ignored, so another layout's recording counts as the same
    // keys.
    bool hasSameKeys(const KeyChord& other) const;

    // One keycap per modifier name, then the key's label.
    QStringList displayKeycaps(const KeyLabeler& labeler = KeyLabels::currentLayoutLabel) const;
    // symbols() with the key named as the labeler names it; the chord itself is left as stored.
    QString displaySymbols(const KeyLabeler& labeler = KeyLabels::currentLayoutLabel) const;
    // The modifier words joined by " + ", then the key's label, with Space in words.
    QString displayKeyNames(const KeyLabeler& labeler = KeyLabels::currentLayoutLabel) const;

    bool operator==(const KeyChord&) const = default;

    void toJson(Json::Writer& out) const;
    static KeyChord fromJson(const Json::Value& value);
};

} // namespace corvelle
