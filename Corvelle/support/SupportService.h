#pragma once

#include "support/SupportReminderState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>

namespace corvelle {

// The support service as the application delegate and the main window see it: the invitation state, and
// what the main window asks before it shows the one-time invitation. This build has no sponsor catalog yet
// and remembers nothing, so the invitation is never due.
class SupportService : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // existingInstallation: whether the program had been launched before this start.
    explicit SupportService(bool existingInstallation, Clock clock = &QDateTime::currentDateTimeUtc,
                            QObject* parent = nullptr);

    bool existingInstallation() const { return existingInstallation_; }
    const SupportReminderState& reminder() const { return reminder_; }
    QDateTime now() const { return clock_(); }

    // The invitation is due and its state can be recorded.
    virtual bool reminderDue() const { return false; }
    // A verified sponsor catalog with a payment image is on show.
    virtual bool ready() const { return false; }
    // Loads the catalog the invitation needs when it is due and none is ready; never fails.
    virtual QCoro::Task<> prepareReminder() { co_return; }
    // Records that the invitation came on screen.
    virtual void markReminderShown() {}

Q_SIGNALS:
    void reminderChanged();

protected:
    void setReminder(const SupportReminderState& reminder);

private:
    bool existingInstallation_;
    Clock clock_;
    SupportReminderState reminder_;
};

} // namespace corvelle
