/*
 * Writes and reads a saved keycode binding as a JSON object with the same three fields, so that
 * fromJson() can rebuild what toJson() stores.
 */
#include "hyperkey/KeycodeBinding.h"

#include "foundation/Json.h"

namespace corvelle {

void KeycodeBinding::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("keycode").integer(keycode);
    out.key("keysyms").beginArray();
    // The array keeps the vector's order, since a keysym's position gives its group and level.
    for (const std::uint32_t keysym : keysyms) {
        out.integer(keysym);
    }
    out.endArray();
    // A bit mask: a key in the Lock row alone gives 2.
    out.key("modifiers").integer(modifiers);
    out.endObject();
}

KeycodeBinding KeycodeBinding::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "keycode binding");
    KeycodeBinding binding;
    binding.keycode = Json::required(object, "keycode", Json::toInteger<std::uint8_t>);
    for (const Json::Value& element : Json::required(object, "keysyms", Json::toArray)) {
        binding.keysyms.push_back(Json::toInteger<std::uint32_t>(element, "keysym"));
    }
    binding.modifiers = Json::required(object, "modifiers", Json::toInteger<std::uint8_t>);
    return binding;
}

} // namespace corvelle
