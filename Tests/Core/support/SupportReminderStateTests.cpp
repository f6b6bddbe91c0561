/*
 * Checks the reminder record from two sides: how it behaves over time, and how it is stored as
 * JSON. Counting begins at startedAt, elapsedDays turns a given time into whole days, and isDue
 * says yes from day 180 until a reminder or a support date is recorded. The time is passed in by
 * the caller, so the tests work from fixed instants and not from the clock. The last three tests
 * compare the exact bytes of encoded, check that decode restores an equal record, and list input
 * that it refuses with DecodingError.
 */
#include "support/SupportReminderState.h"

#include "QtPrinters.h"
#include "foundation/Json.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

constexpr qint64 day = 86'400;

// Fixed to UTC, so the machine's own time zone and its clock changes cannot shift an expected
// date.
QDateTime utc(qint64 secondsSince1970) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc());
}

TEST(SupportReminderState, ElapsedDaysAreWholeDaysCappedAndNeverNegative) {
    const QDateTime start = utc(1'700'000'000);
    const SupportReminderState state{.startedAt = start, .existingInstallation = false};
    struct Case {
        const char* name;
        QDateTime at;
        std::int64_t days;
    };
    // Days are cut off, not rounded: one second short of 180 days is still 179. A time before the
    // start and an invalid QDateTime both give 0. The 101 years are about 36,890 days and stop at
    // the cap of 36,500.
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
    // Without a start there is nothing to count from, and the answer must be 0 rather than a count
    // from some default date.
    EXPECT_EQ(SupportReminderState{}.elapsedDays(start), 0) << "no start";
}

TEST(SupportReminderState, IsDueFrom180DaysUntilShownOrSupported) {
    const QDateTime start = utc(1'700'000'000);
    const QDateTime due = start.addSecs(180 * day);
    // Fifty years is far past the threshold, so a false answer for this time must come from the
    // mark or version under test and not from the date.
    const QDateTime old = start.addYears(50);
    const SupportReminderState counting{.startedAt = start, .existingInstallation = true};
    EXPECT_FALSE(counting.isDue(due.addSecs(-1))) << "179 days";
    EXPECT_TRUE(counting.isDue(due)) << "180 days";
    EXPECT_TRUE(counting.isDue(old));

    SupportReminderState shown = counting;
    shown.shown(start.addSecs(day));
    EXPECT_FALSE(shown.isDue(old));
    SupportReminderState supported = counting;
    supported.supported(start.addSecs(day));
    EXPECT_FALSE(supported.isDue(old));
    SupportReminderState foreign = counting;
    // decode lets a record with another schema version in, so isDue itself has to keep such a
    // record quiet.
    foreign.schemaVersion = 2;
    EXPECT_FALSE(foreign.isDue(old));
}

TEST(SupportReminderState, DatesAreSetOnceAndTheRevisionOnlyGrows) {
    const QDateTime start = utc(1'700'000'000);
    SupportReminderState state{.startedAt = start, .existingInstallation = false};
    // The second call must not move the date: the 10 s mark stays although 20 s follows.
    state.shown(start.addSecs(10));
    state.shown(start.addSecs(20));
    state.supported(start.addSecs(30));
    state.supported(start.addSecs(40));
    EXPECT_EQ(state.reminderShownAt, start.addSecs(10));
    EXPECT_EQ(state.selfReportedSupportAt, start.addSecs(30));

    // With no revision stored yet, a negative one is raised to 0. From then on the highest wins,
    // so 3 stays when 2 arrives.
    state.acceptedCatalog(-4);
    EXPECT_EQ(state.highestCatalogRevision, 0) << "a negative revision on a record without one";
    state.acceptedCatalog(3);
    state.acceptedCatalog(2);
    EXPECT_EQ(state.highestCatalogRevision, 3);
}

TEST(SupportReminderState, AFreshRecordIsWrittenWithExactlyItsThreeMembers) {
    // 2001-01-01 00:00:00 UTC plus 771,692,800.25 s.
    const SupportReminderState fresh{.startedAt = utc(1'750'000'000).addMSecs(250),
                                     .existingInstallation = true};
    // Compares exact bytes: members in alphabetical order, no spaces, and nothing written for
    // optional values that are unset.
    EXPECT_EQ(fresh.encoded(),
              QByteArray(R"({"existingInstallation":true,"schemaVersion":1,"startedAt":771692800.25})"));
    EXPECT_EQ(SupportReminderState::decode(fresh.encoded()), fresh);
}

TEST(SupportReminderState, EveryMemberComesBackWithDatesSince2001) {
    // 978,307,200 is 2001-01-01 in Unix seconds, so this start is written as 0 and a date one day
    // earlier as -86400.
    SupportReminderState full{.startedAt = utc(978'307'200), .existingInstallation = false};
    full.shown(utc(978'307'200 + day).addMSecs(1));
    full.supported(utc(978'307'200 - day));
    // This is 2^53 + 1, which a double cannot hold. Passing through one would turn the last digit
    // into 2, so the revision has to stay an integer both ways.
    full.acceptedCatalog(9'007'199'254'740'993);
    EXPECT_EQ(full.encoded(), QByteArray(R"({"existingInstallation":false,)"
                                         R"("highestCatalogRevision":9007199254740993,)"
                                         R"("reminderShownAt":86400.001,"schemaVersion":1,)"
                                         R"("selfReportedSupportAt":-86400,"startedAt":0})"));
    EXPECT_EQ(SupportReminderState::decode(full.encoded()), full);
}

TEST(SupportReminderState, ReadsStrictlyButIgnoresUnknownMembersAndTheVersionsValue) {
    // A null optional member reads as an absent one, and the unknown member "later" is skipped.
    const SupportReminderState read = SupportReminderState::decode(
        R"({"schemaVersion":2,"startedAt":1.5,"existingInstallation":true,"reminderShownAt":null,)"
        R"("selfReportedSupportAt":null,"highestCatalogRevision":null,"later":[1]})");
    EXPECT_EQ(read.schemaVersion, 2);
    EXPECT_EQ(read.startedAt, utc(978'307'201).addMSecs(500));
    EXPECT_TRUE(read.existingInstallation);
    EXPECT_EQ(read.reminderShownAt, std::nullopt);
    EXPECT_EQ(read.selfReportedSupportAt, std::nullopt);
    EXPECT_EQ(read.highestCatalogRevision, std::nullopt);

    // The first three entries each lack one required member. The others have a wrong type, a
    // fraction where an integer is needed, a date too large to represent, or an array at the top
    // level.
    for (const char* refused : {
             R"({"schemaVersion":1,"startedAt":0})",
             R"({"schemaVersion":1,"existingInstallation":true})",
             R"({"startedAt":0,"existingInstallation":true})",
             R"({"schemaVersion":1.5,"startedAt":0,"existingInstallation":true})",
             R"({"schemaVersion":1,"startedAt":"0","existingInstallation":true})",
             R"({"schemaVersion":1,"startedAt":0,"existingInstallation":1})",
             R"({"schemaVersion":1,"startedAt":1e300,"existingInstallation":true})",
             R"({"schemaVersion":1,"startedAt":0,"existingInstallation":true,"highestCatalogRevision":1.5})",
             R"({"schemaVersion":1,"startedAt":0,"existingInstallation":true,"reminderShownAt":"soon"})",
             R"([])",
         }) {
        EXPECT_THROW(SupportReminderState::decode(refused), DecodingError) << refused;
    }
}

} // namespace
} // namespace corvelle
