#include "support/SupportService.h"

namespace corvelle {

SupportService::SupportService(bool existingInstallation, QObject* parent)
    : QObject(parent), existingInstallation_(existingInstallation) {}

void SupportService::setReminder(const SupportReminderState& reminder) {
    if (reminder_ == reminder) {
        return;
    }
    reminder_ = reminder;
    Q_EMIT reminderChanged();
}

} // namespace corvelle
