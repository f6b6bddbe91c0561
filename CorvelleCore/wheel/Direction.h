#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The eight directions of the wheel, clockwise from the top; the raw value is the slot index.
class Direction {
public:
    enum Value : std::uint8_t { north, northEast, east, southEast, south, southWest, west, northWest };

    constexpr Direction(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Direction, 8> allCases() {
        return {north, northEast, east, southEast, south, southWest, west, northWest};
    }
    static std::optional<Direction> fromRawValue(int raw);

    constexpr int rawValue() const { return value_; }
    constexpr int id() const { return rawValue(); }
    QString title() const;
    QString arrow() const;
    // Drawing angle with y pointing down, so north is -pi/2.
    double angle() const;
    constexpr Direction opposite() const { return static_cast<Value>(value_ ^ 4); }

    // Maps a pointer offset (y growing upwards) to the direction whose 45-degree sector holds it; none inside
    // the dead zone. On a sector boundary the direction farther from north wins.
    static std::optional<Direction> resolve(double dx, double dy, double deadZone);

private:
    Value value_;
};

} // namespace corvelle
