#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// How the hyper key calls the wheel: held alone, or held while Space is tapped once.
class HyperWheelTrigger {
public:
    enum Value : std::uint8_t { key, keyAndSpace };

    constexpr HyperWheelTrigger(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<HyperWheelTrigger, 2> allCases() { return {key, keyAndSpace}; }
    static std::optional<HyperWheelTrigger> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value value_;
};

} // namespace corvelle
