#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The look chosen by the user: follow the desktop, or force light or dark.
class AppearanceMode {
public:
    enum Value : std::uint8_t { system, light, dark };

    constexpr AppearanceMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppearanceMode, 3> allCases() { return {system, light, dark}; }
    static std::optional<AppearanceMode> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value value_;
};

} // namespace corvelle
