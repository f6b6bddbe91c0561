#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// The sections of the preferences sheet; the raw value is the section's title.
class PreferencesSection {
public:
    enum Value : std::uint8_t { controls, appearance, general };

    constexpr PreferencesSection(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<PreferencesSection, 3> allCases() { return {controls, appearance, general}; }
    static std::optional<PreferencesSection> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const { return rawValue(); }
    QString systemImage() const;
    // The sidebar's second line, also the accessibility hint of the section's row.
    QString subtitle() const;
    // The sentence under the section's header.
    QString detail() const;

private:
    Value value_;
};

} // namespace corvelle
