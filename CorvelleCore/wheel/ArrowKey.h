#pragma once

#include "foundation/Enumeration.h"
#include "keys/KeyCode.h"

#include <QPointF>

namespace corvelle {

// The four arrow keys that steer the wheel.
struct ArrowKey : Enumeration<ArrowKey> {
    enum Value : std::uint8_t { up, down, left, right };
    struct Row {
        Value value;
        std::uint16_t keyCode;
        // Unit vector with y growing upwards.
        QPointF unitVector;
    };
    static constexpr std::array<Row, 4> table{{
        {up, KeyCode::upArrow, {0, 1}},
        {down, KeyCode::downArrow, {0, -1}},
        {left, KeyCode::leftArrow, {-1, 0}},
        {right, KeyCode::rightArrow, {1, 0}},
    }};

    using Enumeration::Enumeration;

    // No other key code is an arrow.
    static std::optional<ArrowKey> fromKeyCode(std::uint16_t code);

    QPointF unitVector() const { return row().unitVector; }
};

} // namespace corvelle
