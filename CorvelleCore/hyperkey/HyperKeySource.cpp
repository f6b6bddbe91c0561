#include "hyperkey/HyperKeySource.h"

#include "foundation/Graphemes.h"
#include "foundation/Json.h"

#include <algorithm>

namespace corvelle {

bool HyperKeySource::isValid() const {
    constexpr std::array<std::uint16_t, 17> reserved = {36, 48, 49, 51,  53,  55,  56,  58, 59,
                                                        60, 63, 76, 117, 123, 124, 125, 126};
    return !label.isEmpty() && Graphemes::count(label) <= 24 && code < 128 &&
           std::find(reserved.begin(), reserved.end(), code) == reserved.end();
}

ShortcutModifiers HyperKeySource::originalModifier() const {
    switch (code) {
    case 54:
        return ShortcutModifiers::command();
    case 62:
        return ShortcutModifiers::control();
    case 61:
        return ShortcutModifiers::option();
    default:
        return ShortcutModifiers::none();
    }
}

QJsonObject HyperKeySource::toJson() const {
    return {{QStringLiteral("code"), code}, {QStringLiteral("label"), label}};
}

HyperKeySource HyperKeySource::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"source");
    return {Json::required(object, u"code", Json::toInteger<std::uint16_t>),
            Json::required(object, u"label", Json::toString)};
}

} // namespace corvelle
