#pragma once

#include <QDateTime>

#include <optional>

namespace corvelle {

// What the support service remembers about its invitation.
struct SupportReminderState {
    // When the user said that they had supported the program.
    std::optional<QDateTime> selfReportedSupportAt;

    bool operator==(const SupportReminderState&) const = default;
};

} // namespace corvelle
