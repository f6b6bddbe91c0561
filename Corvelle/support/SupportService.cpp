#include "support/SupportService.h"

namespace corvelle {

SupportService::SupportService(bool existingInstallation, Clock clock, QObject* parent)
    : QObject(parent), existingInstallation_(existingInstallation),
      clock_(std::move(clock)), reminder_{.startedAt = clock_(),
                                          .existingInstallation = existingInstallation,
                                          .selfReportedSupportAt = std::nullopt} {}

void SupportService::setReminder(const SupportReminderState& reminder) {
    if (reminder_ == reminder) {
        return;
    }
    reminder_ = reminder;
    Q_EMIT reminderChanged();
}

} // namespace corvelle
