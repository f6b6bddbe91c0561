#include "support/SupportReminderState.h"

#include <algorithm>
#include <cmath>

namespace corvelle {

std::int64_t SupportReminderState::elapsedDays(const QDateTime& at) const {
    if (!startedAt.isValid() || !at.isValid()) {
        return 0;
    }
    const double seconds = static_cast<double>(startedAt.msecsTo(at)) / 1000.0;
    if (!(seconds > 0)) {
        return 0;
    }
    const double days = std::floor(seconds / 86'400.0);
    return static_cast<std::int64_t>(std::min(days, static_cast<double>(maximumElapsedDays)));
}

} // namespace corvelle
