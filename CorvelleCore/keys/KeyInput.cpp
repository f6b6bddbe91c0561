#include "keys/KeyInput.h"

#include "foundation/Graphemes.h"
#include "foundation/Json.h"

namespace corvelle {

bool KeyInput::isValid() const {
    // The modifier keys, Caps Lock and Function cannot be the key of a chord.
    const bool modifierKey = code >= KeyCode::rightCommand && code <= KeyCode::function;
    return code < 128 && !modifierKey && !label.isEmpty() && Graphemes::count(label) <= 24;
}

QJsonObject KeyInput::toJson() const {
    return {{QStringLiteral("code"), code}, {QStringLiteral("label"), label}};
}

KeyInput KeyInput::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"key");
    return {Json::required(object, u"code", Json::toInteger<std::uint16_t>),
            Json::required(object, u"label", Json::toString)};
}

} // namespace corvelle
