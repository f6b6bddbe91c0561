#pragma once

#include "kit/Sheet.h"

#include <cstdint>
#include <functional>

class QLabel;

namespace corvelle {

class SettingsActionButton;

// The one-time invitation to support the program, as a sheet of the main window: how long it waited, a way to
// give feedback instead, and the buttons "关闭提醒" (also Esc) and "赞助 Corvelle". It only reports the
// user's choice; its presenter closes it.
class SupportReminderView : public Sheet {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    // `days`: whole days since counting began; `existingInstallation`: the program had been used before.
    SupportReminderView(std::int64_t days, bool existingInstallation, Action onClose, Action onSupport,
                        Action onFeedback, QWidget* parent = nullptr);

    std::int64_t days() const { return days_; }
    bool existingInstallation() const { return existingInstallation_; }
    QString heading() const;
    QString paragraph() const;

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override {}

    std::int64_t days_;
    bool existingInstallation_;
    Action onClose_;
    Action onSupport_;
    Action onFeedback_;

    QLabel* heading_;
    QLabel* paragraph_;
    QLabel* request_;
    QLabel* cardTitle_;
    QLabel* cardDetail_;
    SettingsActionButton* feedback_;
    QLabel* onceOnly_;
};

} // namespace corvelle
