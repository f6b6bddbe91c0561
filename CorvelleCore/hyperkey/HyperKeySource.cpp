/*
 * Decides which keys may serve as the hyper key, names them for display and converts them to and
 * from JSON. displayLabel() takes its modifier symbol from originalModifier(), so both must cover
 * the same right-hand keys.
 */
#include "hyperkey/HyperKeySource.h"

#include "foundation/Graphemes.h"
#include "foundation/Json.h"
#include "keys/KeyCode.h"

#include <algorithm>
#include <initializer_list>

namespace corvelle {

bool HyperKeySource::isValid() const {
    constexpr std::array<std::uint16_t, 17> reserved = {
        KeyCode::returnKey,     KeyCode::tab,        KeyCode::space,      KeyCode::deleteKey,
        KeyCode::escape,        KeyCode::command,    KeyCode::shift,      KeyCode::option,
        KeyCode::control,       KeyCode::rightShift, KeyCode::function,   KeyCode::keypadEnter,
        KeyCode::forwardDelete, KeyCode::leftArrow,  KeyCode::rightArrow, KeyCode::downArrow,
        KeyCode::upArrow};
    // The label limit counts graphemes, so a character built from several code points uses up one
    // of the 24.
    return !label.isEmpty() && Graphemes::count(label) <= 24 && code < 128 &&
           std::find(reserved.begin(), reserved.end(), code) == reserved.end();
}

ShortcutModifiers HyperKeySource::originalModifier() const {
    switch (code) {
    case KeyCode::rightCommand:
        return ShortcutModifiers::command();
    case KeyCode::rightControl:
        return ShortcutModifiers::control();
    case KeyCode::rightOption:
        return ShortcutModifiers::option();
    default:
        return ShortcutModifiers::none();
    }
}

QString HyperKeySource::displayLabel() const {
    // The comparison covers label as well as code: code 54 with any label other than the preset's
    // falls through to the stored label.
    for (const HyperKeySource& preset : {rightCommand(), rightOption(), rightControl()}) {
        if (*this == preset) {
            return QStringLiteral("右 ") + originalModifier().symbols();
        }
    }
    return label;
}

void HyperKeySource::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("code").integer(code);
    out.key("label").string(label);
    out.endObject();
}

// Parsing does not apply isValid(): code 36 (Return) is read here and refused only there.
HyperKeySource HyperKeySource::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "source");
    return {Json::required(object, "code", Json::toInteger<std::uint16_t>),
            Json::required(object, "label", Json::toString)};
}

} // namespace corvelle
