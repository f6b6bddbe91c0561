#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The two pages of the main window; the raw value is the title shown.
class SettingsSection {
public:
    enum Value : std::uint8_t { wheel, applications };

    constexpr SettingsSection(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<SettingsSection, 2> allCases() { return {wheel, applications}; }
    static std::optional<SettingsSection> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString title() const { return rawValue(); }
    // The symbol beside the title.
    QString systemImage() const;

private:
    Value value_;
};

} // namespace corvelle
