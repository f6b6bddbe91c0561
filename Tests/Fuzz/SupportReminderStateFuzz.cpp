#include "foundation/Json.h"
#include "support/SupportReminderState.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using corvelle::DecodingError;
using corvelle::SupportReminderState;

// Whatever "reminder.json" the reader accepts comes back unchanged from the file the program writes of it,
// and its day count stays within its bounds at any time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SupportReminderState state;
    try {
        state = SupportReminderState::decode(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const DecodingError&) {
        return 0;
    }
    const QByteArray written = state.encoded();
    if (!(SupportReminderState::decode(written) == state) ||
        SupportReminderState::decode(written).encoded() != written) {
        std::abort();
    }
    for (const QDateTime& at : {state.startedAt, state.startedAt.addYears(-1), state.startedAt.addDays(180),
                                state.startedAt.addYears(200)}) {
        const std::int64_t days = state.elapsedDays(at);
        if (days < 0 || days > SupportReminderState::maximumElapsedDays ||
            (state.isDue(at) && (days < SupportReminderState::dueAfterDays || state.reminderShownAt ||
                                 state.selfReportedSupportAt || state.schemaVersion != 1))) {
            std::abort();
        }
    }
    return 0;
}
