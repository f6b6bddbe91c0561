#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace corvelle {

// What the support service remembers about its one-time invitation.
struct SupportReminderState {
    static constexpr std::int64_t maximumElapsedDays = 36'500;

    // When counting began.
    QDateTime startedAt;
    // Whether the program had been launched before counting began; the invitation words its text by it.
    bool existingInstallation = false;
    // When the user said that they had supported the program.
    std::optional<QDateTime> selfReportedSupportAt = std::nullopt;

    // Whole days from startedAt to `at`, at most maximumElapsedDays; 0 when `at` is not later or either
    // point is unknown.
    std::int64_t elapsedDays(const QDateTime& at) const;

    bool operator==(const SupportReminderState&) const = default;
};

} // namespace corvelle
