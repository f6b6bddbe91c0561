#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The six looks of the wheel.
class WheelStyle {
public:
    enum Value : std::uint8_t { compass, aperture, petal, orbit, paper, magnetic };

    constexpr WheelStyle(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<WheelStyle, 6> allCases() {
        return {compass, aperture, petal, orbit, paper, magnetic};
    }
    // Exactly the six raw values, case-sensitive.
    static std::optional<WheelStyle> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    QString detail() const;

private:
    Value value_;
};

} // namespace corvelle
