/*
 * Builds synthetic modifier events and carries event records to and from JSON. Writing and reading
 * name the same eight keys, so a new field has to be added on both sides to survive the round
 * trip.
 */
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
    // The key code is the same whatever flags are announced; only the flags tell which modifiers
    // are meant.
    event.keyCode = KeyCode::command;
    event.flags = flags;
    event.userData = ownEventMarker;
    // Seconds become nanoseconds, so 1.5 gives 1500000000; rounding keeps a product just below a
    // whole number from losing one.
    event.timestamp = static_cast<std::uint64_t>(std::llround(Uptime::now() * 1e9));
    return event;
}

void EventRecord::toJson(Json::Writer& out) const {
    // The keys are written in alphabetical order, not in the order of the fields.
    out.beginObject();
    out.key("autorepeat").boolean(autorepeat);
    out.key("data").integer(data);
    out.key("flags").integer(flags);
    out.key("keyCode").integer(keyCode);
    out.key("subtype").integer(subtype);
    out.key("timestamp").integer(timestamp);
    out.key("type").integer(type);
    out.key("userData").integer(userData);
    out.endObject();
}

EventRecord EventRecord::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "event");
    EventRecord event;
    // The integer type named in each read has to match its field, since a wider one would be
    // narrowed silently by the assignment.
    event.type = Json::required(object, "type", Json::toInteger<std::uint32_t>);
    event.keyCode = Json::required(object, "keyCode", Json::toInteger<std::uint16_t>);
    event.autorepeat = Json::required(object, "autorepeat", Json::toBool);
    event.flags = Json::required(object, "flags", Json::toInteger<std::uint64_t>);
    event.userData = Json::required(object, "userData", Json::toInteger<std::int64_t>);
    event.timestamp = Json::required(object, "timestamp", Json::toInteger<std::uint64_t>);
    event.subtype = Json::required(object, "subtype", Json::toInteger<std::int16_t>);
    event.data = Json::required(object, "data", Json::toInteger<std::int64_t>);
    return event;
}

} // namespace corvelle
