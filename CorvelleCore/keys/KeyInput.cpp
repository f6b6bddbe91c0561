#include "keys/KeyInput.h"

#include "foundation/Graphemes.h"
#include "foundation/Json.h"

namespace corvelle {

bool KeyInput::isValid() const {
    // The modifier keys, Caps Lock and Function cannot be the key of a chord.
    const bool modifierKey = code >= KeyCode::rightCommand && code <= KeyCode::function;
    return code < 128 && !modifierKey && !label.isEmpty() && Graphemes::count(label) <= 24;
}

void KeyInput::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("code").integer(code);
    out.key("label").string(label);
    out.endObject();
}

KeyInput KeyInput::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "key");
    return {Json::required(object, "code", Json::toInteger<std::uint16_t>),
            Json::required(object, "label", Json::toString)};
}

} // namespace corvelle
