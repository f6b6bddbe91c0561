#pragma once

#include <QString>

#include <array>
#include <optional>

namespace corvelle {

// The pages of the first-run guide, compared by raw value.
class FirstRunStep {
public:
    enum Value : std::uint8_t { style, keyboard, permission };

    constexpr FirstRunStep(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<FirstRunStep, 3> allCases() { return {style, keyboard, permission}; }
    static std::optional<FirstRunStep> fromRawValue(qint64 raw);

    int rawValue() const { return value_; }
    int id() const { return rawValue(); }
    QString title() const;

private:
    Value value_;
};

} // namespace corvelle
