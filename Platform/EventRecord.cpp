#include "EventRecord.h"

#include "foundation/Json.h"
#include "foundation/Uptime.h"
#include "keys/KeyCode.h"

#include <cmath>

namespace corvelle {

EventRecord EventRecord::syntheticModifierEvent(std::uint64_t flags) {
    EventRecord event;
    // Made as a key-up of the left Command key, then retyped: that is how a modifier change is synthesised.
    event.type = flagsChanged;
    event.keyCode = KeyCode::command;
    event.flags = flags;
    event.userData = ownEventMarker;
    event.timestamp = static_cast<std::uint64_t>(std::llround(Uptime::now() * 1e9));
    return event;
}

QJsonObject EventRecord::toJson() const {
    return {{QStringLiteral("type"), static_cast<qint64>(type)},
            {QStringLiteral("keyCode"), keyCode},
            {QStringLiteral("autorepeat"), autorepeat},
            {QStringLiteral("flags"), static_cast<qint64>(flags)},
            {QStringLiteral("userData"), static_cast<qint64>(userData)},
            {QStringLiteral("timestamp"), static_cast<qint64>(timestamp)},
            {QStringLiteral("subtype"), subtype},
            {QStringLiteral("data"), static_cast<qint64>(data)}};
}

EventRecord EventRecord::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"event");
    EventRecord event;
    event.type = Json::required(object, u"type", Json::toInteger<std::uint32_t>);
    event.keyCode = Json::required(object, u"keyCode", Json::toInteger<std::uint16_t>);
    event.autorepeat = Json::required(object, u"autorepeat", Json::toBool);
    event.flags = Json::required(object, u"flags", Json::toInteger<std::uint64_t>);
    event.userData = Json::required(object, u"userData", Json::toInteger<std::int64_t>);
    event.timestamp = Json::required(object, u"timestamp", Json::toInteger<std::uint64_t>);
    event.subtype = Json::required(object, u"subtype", Json::toInteger<std::int16_t>);
    event.data = Json::required(object, u"data", Json::toInteger<std::int64_t>);
    return event;
}

} // namespace corvelle
