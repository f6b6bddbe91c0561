#pragma once

#include <QString>

#include <array>
#include <optional>

namespace corvelle {

// How the first-run guide lets the wheel be called: the hyper key or an ordinary chord.
class FirstRunInput {
public:
    enum Value : std::uint8_t { superKey, standardShortcut };

    constexpr FirstRunInput(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<FirstRunInput, 2> allCases() { return {superKey, standardShortcut}; }
    static std::optional<FirstRunInput> fromRawValue(QStringView raw);

    QString rawValue() const;

private:
    Value value_;
};

} // namespace corvelle
