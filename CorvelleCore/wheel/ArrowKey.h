#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The four arrow keys that steer the wheel.
class ArrowKey {
public:
    enum Value : std::uint8_t { up, down, left, right };

    constexpr ArrowKey(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<ArrowKey, 4> allCases() { return {up, down, left, right}; }
    // Virtual key codes 126, 125, 123 and 124; no other code is an arrow.
    static std::optional<ArrowKey> fromKeyCode(std::uint16_t code);

    // Unit vector with y growing upwards.
    QPointF unitVector() const;

private:
    Value value_;
};

} // namespace corvelle
