#pragma once

#include "support/SupportReminderState.h"

#include <QObject>

namespace corvelle {

// The support service as the application delegate sees it: the invitation state it reads when it builds the
// support window. This build has no sponsor catalog yet and remembers nothing.
class SupportService : public QObject {
    Q_OBJECT

public:
    // existingInstallation: whether the program had been launched before this start.
    explicit SupportService(bool existingInstallation, QObject* parent = nullptr);

    bool existingInstallation() const { return existingInstallation_; }
    const SupportReminderState& reminder() const { return reminder_; }

Q_SIGNALS:
    void reminderChanged();

protected:
    void setReminder(const SupportReminderState& reminder);

private:
    bool existingInstallation_;
    SupportReminderState reminder_;
};

} // namespace corvelle
