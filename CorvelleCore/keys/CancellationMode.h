#pragma once

#include <QString>

#include <array>
#include <optional>

namespace corvelle {

// How a shown wheel is cancelled: by the configured cancel key, or by the arrow opposite the selection.
class CancellationMode {
public:
    enum Value : std::uint8_t { key, oppositeDirection };

    constexpr CancellationMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<CancellationMode, 2> allCases() { return {key, oppositeDirection}; }
    static std::optional<CancellationMode> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }

private:
    Value value_;
};

} // namespace corvelle
