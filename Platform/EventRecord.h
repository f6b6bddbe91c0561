#pragma once

#include "foundation/JsonForward.h"

#include <cstdint>

namespace corvelle {

// The fields of one input event that the program reads or synthesises.
struct EventRecord {
    // Event types.
    static constexpr std::uint32_t leftMouseDown = 1;
    static constexpr std::uint32_t leftMouseUp = 2;
    static constexpr std::uint32_t rightMouseDown = 3;
    static constexpr std::uint32_t rightMouseUp = 4;
    static constexpr std::uint32_t mouseMoved = 5;
    static constexpr std::uint32_t leftMouseDragged = 6;
    static constexpr std::uint32_t rightMouseDragged = 7;
    static constexpr std::uint32_t keyDown = 10;
    static constexpr std::uint32_t keyUp = 11;
    static constexpr std::uint32_t flagsChanged = 12;
    static constexpr std::uint32_t systemDefined = 14;
    static constexpr std::uint32_t scrollWheel = 22;
    static constexpr std::uint32_t otherMouseDown = 25;
    static constexpr std::uint32_t otherMouseUp = 26;
    static constexpr std::uint32_t otherMouseDragged = 27;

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

    void toJson(Json::Writer& out) const;
    static EventRecord fromJson(const Json::Value& value);
};

} // namespace corvelle
