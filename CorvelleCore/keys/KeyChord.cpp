/*
 * Checks, compares and stores key chords, and tells from the held modifiers whether one is pressed
 * or released.
 */
#include "keys/KeyChord.h"

#include "foundation/Json.h"
#include "keys/KeyCode.h"

namespace corvelle {

bool KeyChord::isValid() const {
    // At least one of the four modifier bits is needed, so a key alone is refused here.
    if (modifiers.rawValue < 1 || modifiers.rawValue > 15) {
        return false;
    }
    if (!key) {
        return true;
    }
    return key->isValid() && !key->isArrow() && key->code != KeyCode::escape;
}

bool KeyChord::isApplicationShortcut() const {
    return isValid() && key;
}

// Does not go through isValid(), which refuses a chord without modifiers.
bool KeyChord::isHyperApplicationShortcut() const {
    return modifiers.rawValue <= ShortcutModifiers::all().rawValue && key && key->isValid() &&
           !key->isArrow() && key->code != KeyCode::escape;
}

QString KeyChord::symbols() const {
    if (!key) {
        return modifiers.symbols();
    }
    return modifiers.symbols() + QLatin1Char(' ') + key->label;
}

bool KeyChord::isPressed(ShortcutModifiers held, bool keyIsDown) const {
    return held == modifiers && (!key || keyIsDown);
}

// Not the opposite of isPressed(): with Control and Option in the chord and only Option still
// held, both are false.
bool KeyChord::isFullyReleased(ShortcutModifiers held, bool keyIsDown) const {
    return !held.intersects(modifiers) && (!key || !keyIsDown);
}

bool KeyChord::hasSameKeys(const KeyChord& other) const {
    if (modifiers != other.modifiers || key.has_value() != other.key.has_value()) {
        return false;
    }
    // The has_value() comparison above ensures that other.key is set whenever key is.
    return !key || key->code == other.key->code;
}

void KeyChord::toJson(Json::Writer& out) const {
    out.beginObject();
    if (key) {
        key->toJson(out.key("key"));
    }
    modifiers.toJson(out.key("modifiers"));
    out.endObject();
}

KeyChord KeyChord::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "chord");
    return {Json::required(object, "modifiers", ShortcutModifiers::fromJson),
            Json::optional(object, "key", KeyInput::fromJson)};
}

} // namespace corvelle
