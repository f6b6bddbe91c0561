#pragma once

#include <QJsonObject>

#include <cstdint>

namespace corvelle {

// The fields of one input event that the program reads or synthesises.
struct EventRecord {
    static constexpr std::uint32_t flagsChanged = 12;

    // Written into the user data of every event the program makes, so that its own tap lets them pass.
    static constexpr std::int64_t ownEventMarker = 0x436F7276656C6C65;

    std::uint32_t type = 0;
    std::uint16_t keyCode = 0;
    bool autorepeat = false;
    std::uint64_t flags = 0;
    std::int64_t userData = 0;
    // Nanoseconds of uptime.
    std::uint64_t timestamp = 0;
    // Subtype and data of a system-defined event.
    std::int16_t subtype = 0;
    std::int64_t data = 0;

    // A modifier change that no real key made: announces exactly these flags to the front application.
    static EventRecord syntheticModifierEvent(std::uint64_t flags);

    bool operator==(const EventRecord&) const = default;

    QJsonObject toJson() const;
    static EventRecord fromJson(const QJsonValue& value);
};

} // namespace corvelle
