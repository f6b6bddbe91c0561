#include "support/SupportReminderState.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(SupportReminderState, ElapsedDaysAreWholeDaysCappedAndNeverNegative) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const SupportReminderState state{
        .startedAt = start, .existingInstallation = false, .selfReportedSupportAt = {}};
    constexpr qint64 day = 86'400;
    struct Case {
        const char* name;
        QDateTime at;
        std::int64_t days;
    };
    const Case cases[] = {
        {"at the start", start, 0},
        {"a millisecond later", start.addMSecs(1), 0},
        {"one second short of a day", start.addSecs(day - 1), 0},
        {"a day", start.addSecs(day), 1},
        {"one second short of 180 days", start.addSecs(180 * day - 1), 179},
        {"180 days", start.addSecs(180 * day), 180},
        {"earlier than the start", start.addSecs(-5 * day), 0},
        {"a hundred and one years later", start.addYears(101), 36'500},
        {"an unknown time", QDateTime(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state.elapsedDays(c.at), c.days) << c.name;
    }
    EXPECT_EQ(SupportReminderState{}.elapsedDays(start), 0) << "no start";
}
