#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The eight directions of the wheel, clockwise from the top; the raw value is the slot index.
struct Direction : Enumeration<Direction> {
    enum Value : std::uint8_t { north, northEast, east, southEast, south, southWest, west, northWest };
    struct Row {
        Value value;
        int rawValue;
        QStringView title;
        QStringView arrow;
    };
    static constexpr std::array<Row, 8> table{{
        {north, 0, u"上", u"↑"},
        {northEast, 1, u"右上", u"↗"},
        {east, 2, u"右", u"→"},
        {southEast, 3, u"右下", u"↘"},
        {south, 4, u"下", u"↓"},
        {southWest, 5, u"左下", u"↙"},
        {west, 6, u"左", u"←"},
        {northWest, 7, u"左上", u"↖"},
    }};

    using Enumeration::Enumeration;

    QString arrow() const { return row().arrow.toString(); }
    // Drawing angle with y pointing down, so north is -pi/2.
    double angle() const;
    constexpr Direction opposite() const { return static_cast<Value>(rawValue() ^ 4); }

    // Maps a pointer offset (y growing upwards) to the direction whose 45-degree sector holds it; none inside
    // the dead zone. On a sector boundary the direction farther from north wins.
    static std::optional<Direction> resolve(double dx, double dy, double deadZone);
};

} // namespace corvelle
