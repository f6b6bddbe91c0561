#include "QtPrinters.h"
#include "analytics/AnalyticsFixtures.h"
#include "analytics/AnalyticsLedger.h"
#include "foundation/Json.h"
#include "foundation/UuidText.h"

#include <gtest/gtest.h>

#include <set>

namespace corvelle {

void PrintTo(const AnalyticsLedger& ledger, std::ostream* os) {
    *os << ledger.encoded().toStdString();
}

} // namespace corvelle

using namespace corvelle;

namespace {

using test::utc;

const AnalyticsPreferences preferences = test::samplePreferences();
const AnalyticsEnvironment environment = test::sampleEnvironment();

// 9 March 2025, 12:00:00 UTC.
const QDateTime noon = utc(2025, 3, 9);

AnalyticsLedger awaiting(bool existing = false) {
    AnalyticsLedger ledger;
    ledger.requestSharing(existing);
    return ledger;
}

AnalyticsLedger active(const QDateTime& at = noon) {
    AnalyticsLedger ledger = awaiting();
    ledger.activate(at, preferences, environment);
    return ledger;
}

AnalyticsPreferences otherPreferences(int glassOpacityPercent) {
    AnalyticsPreferences changed = preferences;
    changed.glassOpacityPercent = glassOpacityPercent;
    return changed;
}

std::vector<QString> kinds(const AnalyticsLedger& ledger) {
    std::vector<QString> result;
    for (const AnalyticsEntry& entry : ledger.entries) {
        result.push_back(entry.report.kind);
    }
    return result;
}

bool readable(const QByteArray& text) {
    try {
        AnalyticsLedger::decode(text);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

std::set<QString> rootKeys(const QByteArray& text) {
    const QStringList keys = QJsonDocument::fromJson(text).object().keys();
    return {keys.begin(), keys.end()};
}

// A report like the given one, made and changed last at the given time.
AnalyticsEntry entryUpdatedAt(AnalyticsReport report, std::int64_t updatedAt, std::int64_t sequence) {
    report.eventID = UuidText::lower(QUuid::createUuid());
    report.kind = AnalyticsReport::dailySummary.toString();
    report.observedAt = updatedAt;
    report.updatedAt = updatedAt;
    report.sequence = sequence;
    return {report, 0};
}

} // namespace

TEST(AnalyticsLedger, ANewLedgerWritesOnlyItsRequiredKeys) {
    const AnalyticsLedger ledger;
    EXPECT_FALSE(ledger.awaitingActivation());
    EXPECT_EQ(ledger.encoded(),
              R"({"entries":[],"everShared":false,"firstUseRecorded":false,"schemaVersion":1,"sequence":0,)"
              R"("sharingEnabled":false})");
    EXPECT_EQ(AnalyticsLedger::decode(ledger.encoded()), ledger);
}

TEST(AnalyticsLedger, TheFileFormIsReadStrictlyExceptForOptionalMembers) {
    AnalyticsLedger ledger = active();
    ledger.record(AnalyticsAction::folder, noon, preferences, environment);
    ledger.destination = QStringLiteral("https://stats.example.com/v1/analytics");
    // Every optional member at once, which no state has, so that each is read.
    ledger.activationCohort = AnalyticsLedger::existingCohort.toString();
    const QByteArray text = ledger.encoded();
    ASSERT_FALSE(text.contains('\n'));
    ASSERT_TRUE(text.contains("\"eventID\"") && text.contains("\"uploadedRevision\"") &&
                !text.contains("\"event_id\""));
    EXPECT_EQ(AnalyticsLedger::decode(text), ledger);

    const std::set<QString> optional = {QStringLiteral("installationID"), QStringLiteral("destination"),
                                        QStringLiteral("lastPreferences"),
                                        QStringLiteral("activationCohort")};
    const std::vector<QStringList> paths = test::memberPaths(text);
    ASSERT_GT(paths.size(), 100u);
    for (const QStringList& path : paths) {
        const std::string where = path.join(u'/').toStdString();
        const bool isOptional = path.size() == 1 && optional.contains(path.front());
        const QByteArray missing =
            test::edited(text, path, [](QJsonObject& parent, const QString& key) { parent.remove(key); });
        const QByteArray null = test::edited(
            text, path, [](QJsonObject& parent, const QString& key) { parent[key] = QJsonValue::Null; });
        EXPECT_EQ(readable(missing), isOptional) << "missing " << where;
        EXPECT_EQ(readable(null), isOptional) << "null " << where;
        if (isOptional) {
            EXPECT_EQ(AnalyticsLedger::decode(missing), AnalyticsLedger::decode(null)) << where;
        }
        for (const QJsonValue& wrong : test::mistyped(test::memberAt(text, path))) {
            EXPECT_FALSE(readable(test::edited(
                text, path, [&wrong](QJsonObject& parent, const QString& key) { parent[key] = wrong; })))
                << "mistyped " << where;
        }
    }

    const AnalyticsLedger withoutIdentifier = AnalyticsLedger::decode(
        test::edited(text, {QStringLiteral("installationID")},
                     [](QJsonObject& parent, const QString& key) { parent[key] = QJsonValue::Null; }));
    EXPECT_EQ(withoutIdentifier.installationID, std::nullopt);
    EXPECT_FALSE(readable(R"({"entries":[],"everShared":false,"firstUseRecorded":false,"schemaVersion":1,)"
                          R"("sharingEnabled":false})"));
    // Only the form is checked: another schema version and unknown members read.
    const AnalyticsLedger future = AnalyticsLedger::decode(
        R"({"entries":[],"everShared":true,"firstUseRecorded":false,"schemaVersion":2,"sequence":4,)"
        R"("sharingEnabled":false,"later":{"x":1}})");
    EXPECT_EQ(future.schemaVersion, 2);
    EXPECT_EQ(future.sequence, 4);
    EXPECT_FALSE(readable("[]"));
    EXPECT_FALSE(readable(""));
}

TEST(AnalyticsLedger, TheWorkedSequenceGivesItsRevisionsSequencesAndCounters) {
    AnalyticsLedger ledger;
    ledger.requestSharing(false);
    ledger.activate(noon, preferences, environment);
    EXPECT_TRUE(ledger.record(AnalyticsAction::application, noon.addSecs(60), preferences, environment));
    EXPECT_FALSE(ledger.record(AnalyticsAction::application, noon.addSecs(120), preferences, environment));

    ASSERT_EQ(ledger.entries.size(), 3u);
    EXPECT_EQ(ledger.sequence, 5);
    EXPECT_TRUE(ledger.firstUseRecorded);
    ASSERT_TRUE(ledger.installationID);
    EXPECT_EQ(UuidText::lower(UuidText::parse(*ledger.installationID).value_or(QUuid())),
              *ledger.installationID);
    struct Expected {
        QStringView kind;
        std::int64_t revision;
        std::int64_t sequence;
        QStringView cohort;
        AnalyticsCounts counts;
        std::int64_t updatedAt;
    };
    const std::int64_t t = noon.toSecsSinceEpoch();
    const Expected expected[] = {
        {AnalyticsReport::firstObserved, 1, 1, AnalyticsLedger::newObservationCohort, {}, t},
        {AnalyticsReport::firstUse, 1, 2, u"", {}, t + 60},
        {AnalyticsReport::dailySummary, 3, 5, u"", {2, 0, 0, 0}, t + 120},
    };
    std::set<QString> eventIDs;
    for (std::size_t index = 0; index < 3; ++index) {
        const AnalyticsEntry& entry = ledger.entries[index];
        const Expected& e = expected[index];
        EXPECT_EQ(entry.report.kind, e.kind) << index;
        EXPECT_EQ(entry.report.revision, e.revision) << index;
        EXPECT_EQ(entry.report.sequence, e.sequence) << index;
        EXPECT_EQ(entry.report.cohort, e.cohort) << index;
        EXPECT_EQ(entry.report.counts, e.counts) << index;
        EXPECT_EQ(entry.report.updatedAt, e.updatedAt) << index;
        EXPECT_EQ(entry.report.observedAt, index == 0 ? t : t + 60) << index;
        EXPECT_EQ(entry.report.schemaVersion, 1) << index;
        EXPECT_EQ(entry.report.day, QStringLiteral("2025-03-09")) << index;
        EXPECT_EQ(entry.report.installationID, *ledger.installationID) << index;
        EXPECT_EQ(entry.report.preferences, preferences) << index;
        EXPECT_EQ(entry.report.environment, environment) << index;
        EXPECT_EQ(entry.uploadedRevision, 0) << index;
        EXPECT_EQ(UuidText::lower(UuidText::parse(entry.report.eventID).value_or(QUuid())),
                  entry.report.eventID);
        eventIDs.insert(entry.report.eventID);
    }
    EXPECT_EQ(eventIDs.size(), 3u);
    EXPECT_FALSE(eventIDs.contains(*ledger.installationID));
    EXPECT_EQ(ledger.pending().size(), 3u);
}

TEST(AnalyticsLedger, ConsentChoosesTheCohortAndStartsAfresh) {
    struct Case {
        const char* name;
        bool sharedBefore;
        bool existing;
        QStringView cohort;
    };
    const Case cases[] = {
        {"first consent, new installation", false, false, AnalyticsLedger::newObservationCohort},
        {"first consent, existing installation", false, true, AnalyticsLedger::existingCohort},
        {"after a withdrawal", true, false, AnalyticsLedger::returningConsentCohort},
        {"after a withdrawal, existing", true, true, AnalyticsLedger::returningConsentCohort},
    };
    for (const Case& c : cases) {
        AnalyticsLedger ledger;
        if (c.sharedBefore) {
            ledger = active();
            ledger.record(AnalyticsAction::hide, noon, preferences, environment);
            ledger.disable();
            ASSERT_EQ(ledger.sequence, 4) << c.name;
        }
        ledger.destination = QStringLiteral("https://stats.example.com/v1/analytics");
        ledger.requestSharing(c.existing);
        EXPECT_TRUE(ledger.awaitingActivation()) << c.name;
        EXPECT_EQ(ledger.activationCohort, c.cohort.toString()) << c.name;
        EXPECT_TRUE(ledger.sharingEnabled && ledger.everShared) << c.name;
        EXPECT_FALSE(ledger.installationID || ledger.firstUseRecorded || ledger.lastPreferences) << c.name;
        EXPECT_TRUE(ledger.entries.empty()) << c.name;
        EXPECT_EQ(ledger.sequence, 0) << c.name;
        EXPECT_EQ(ledger.destination, QStringLiteral("https://stats.example.com/v1/analytics")) << c.name;

        ledger.activate(noon, preferences, environment);
        ASSERT_EQ(ledger.entries.size(), 1u) << c.name;
        EXPECT_EQ(ledger.entries[0].report.cohort, c.cohort) << c.name;
        EXPECT_EQ(ledger.entries[0].report.sequence, 1) << c.name;
    }
}

TEST(AnalyticsLedger, OperationsOutsideTheirStateChangeNothing) {
    AnalyticsLedger off;
    AnalyticsLedger withdrawn = active();
    withdrawn.disable();
    AnalyticsLedger waiting = awaiting(true);
    AnalyticsLedger sharing = active();
    sharing.record(AnalyticsAction::website, noon, preferences, environment);

    for (AnalyticsLedger* ledger : {&off, &withdrawn}) {
        const AnalyticsLedger before = *ledger;
        ledger->activate(noon, preferences, environment);
        EXPECT_FALSE(ledger->record(AnalyticsAction::application, noon, preferences, environment));
        ledger->preferencesChanged(noon, otherPreferences(30), environment);
        EXPECT_EQ(*ledger, before);
    }
    {
        const AnalyticsLedger before = waiting;
        waiting.requestSharing(false);
        waiting.enable(noon, false, preferences, environment);
        EXPECT_FALSE(waiting.record(AnalyticsAction::application, noon, preferences, environment));
        waiting.preferencesChanged(noon, otherPreferences(30), environment);
        EXPECT_EQ(waiting, before);
    }
    {
        const AnalyticsLedger before = sharing;
        sharing.requestSharing(true);
        sharing.activate(noon.addSecs(5), preferences, environment);
        sharing.enable(noon.addSecs(5), true, preferences, environment);
        EXPECT_EQ(sharing, before);
    }
}

TEST(AnalyticsLedger, ActivationGivesTheIdentifierAndTheFirstObservation) {
    AnalyticsLedger ledger = awaiting();
    ledger.activate(noon, preferences, environment);
    EXPECT_FALSE(ledger.awaitingActivation());
    EXPECT_EQ(ledger.activationCohort, std::nullopt);
    ASSERT_TRUE(ledger.installationID);
    EXPECT_EQ(ledger.installationID->size(), 36);
    ASSERT_EQ(kinds(ledger), std::vector<QString>{QStringLiteral("first_observed")});
    EXPECT_EQ(ledger.lastPreferences, preferences);

    AnalyticsLedger enabled;
    enabled.enable(noon, true, preferences, environment);
    EXPECT_TRUE(enabled.sharingEnabled && enabled.everShared && enabled.installationID);
    ASSERT_EQ(kinds(enabled), std::vector<QString>{QStringLiteral("first_observed")});
    EXPECT_EQ(enabled.entries[0].report.cohort, AnalyticsLedger::existingCohort);
    EXPECT_NE(enabled.installationID, ledger.installationID);
}

TEST(AnalyticsLedger, DaysAreUtcCalendarDays) {
    struct Case {
        QDateTime time;
        const char* day;
    };
    const Case cases[] = {
        {utc(2025, 3, 9, 23, 59, 59), "2025-03-09"},
        {utc(2025, 3, 9, 23, 59, 59).addMSecs(999), "2025-03-09"},
        {utc(2025, 3, 10, 0, 0, 0), "2025-03-10"},
        // The same instants written in other zones.
        {utc(2025, 3, 9, 23, 59, 59).toOffsetFromUtc(14 * 3600), "2025-03-09"},
        {utc(2025, 3, 10, 0, 0, 0).toOffsetFromUtc(-11 * 3600), "2025-03-10"},
        {utc(2024, 2, 29, 6), "2024-02-29"},
        {QDateTime::fromMSecsSinceEpoch(-1, QTimeZone::utc()), "1969-12-31"},
        {QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), "1970-01-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsLedger::day(c.time), QString::fromUtf8(c.day)) << c.day;
    }

    AnalyticsLedger ledger = active(utc(2025, 3, 9, 8));
    ledger.record(AnalyticsAction::application, utc(2025, 3, 9, 23, 59, 59).toOffsetFromUtc(-11 * 3600),
                  preferences, environment);
    ledger.record(AnalyticsAction::folder, utc(2025, 3, 10, 0, 0, 0).toOffsetFromUtc(14 * 3600), preferences,
                  environment);
    ASSERT_EQ(kinds(ledger),
              (std::vector<QString>{QStringLiteral("first_observed"), QStringLiteral("first_use"),
                                    QStringLiteral("daily_summary"), QStringLiteral("daily_summary")}));
    EXPECT_EQ(ledger.entries[2].report.day, QStringLiteral("2025-03-09"));
    EXPECT_EQ(ledger.entries[2].report.counts, (AnalyticsCounts{1, 0, 0, 0}));
    EXPECT_EQ(ledger.entries[3].report.day, QStringLiteral("2025-03-10"));
    EXPECT_EQ(ledger.entries[3].report.counts, (AnalyticsCounts{0, 1, 0, 0}));
}

TEST(AnalyticsLedger, TimesAreWholeSecondsWithTheFractionDropped) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1741521600'999, QTimeZone::utc());
    const AnalyticsLedger ledger = active(time);
    EXPECT_EQ(ledger.entries[0].report.observedAt, 1741521600);
    EXPECT_EQ(ledger.entries[0].report.updatedAt, 1741521600);
}

TEST(AnalyticsLedger, PreferencesMakeOneSnapshotPerDayWhenTheyChange) {
    AnalyticsLedger ledger = active();
    // The activation's preferences are the last ones.
    ledger.preferencesChanged(noon.addSecs(10), preferences, environment);
    EXPECT_EQ(ledger.entries.size(), 1u);
    EXPECT_EQ(ledger.sequence, 1);

    ledger.preferencesChanged(noon.addSecs(20), otherPreferences(30), environment);
    ledger.preferencesChanged(noon.addSecs(30), otherPreferences(30), environment);
    ASSERT_EQ(kinds(ledger), (std::vector<QString>{QStringLiteral("first_observed"),
                                                   QStringLiteral("preferences_snapshot")}));
    EXPECT_EQ(ledger.entries[1].report.revision, 2);
    EXPECT_EQ(ledger.entries[1].report.updatedAt, noon.addSecs(20).toSecsSinceEpoch());

    ledger.preferencesChanged(noon.addSecs(40), otherPreferences(40), environment);
    ASSERT_EQ(ledger.entries.size(), 2u);
    const AnalyticsReport& snapshot = ledger.entries[1].report;
    EXPECT_EQ(snapshot.revision, 3);
    EXPECT_EQ(snapshot.sequence, 4);
    EXPECT_EQ(snapshot.preferences, otherPreferences(40));
    EXPECT_EQ(snapshot.counts, AnalyticsCounts());
    EXPECT_EQ(snapshot.cohort, QString());
    EXPECT_EQ(ledger.lastPreferences, otherPreferences(40));

    // The login state alone is a change; the next day gets a report of its own.
    AnalyticsPreferences loggedIn = otherPreferences(40);
    loggedIn.loginState = QStringLiteral("enabled");
    ledger.preferencesChanged(noon.addSecs(50), loggedIn, environment);
    EXPECT_EQ(ledger.entries[1].report.revision, 4);
    EXPECT_EQ(ledger.entries[1].report.preferences.loginState, QStringLiteral("enabled"));
    ledger.preferencesChanged(noon.addDays(1), preferences, environment);
    ASSERT_EQ(ledger.entries.size(), 3u);
    EXPECT_EQ(ledger.entries[2].report.day, QStringLiteral("2025-03-10"));
    EXPECT_EQ(ledger.entries[2].report.revision, 2);

    // A launch's snapshot counts as the last one too.
    ledger.record(AnalyticsAction::hide, noon.addDays(1), otherPreferences(90), environment);
    const std::size_t count = ledger.entries.size();
    ledger.preferencesChanged(noon.addDays(1), otherPreferences(90), environment);
    EXPECT_EQ(ledger.entries.size(), count);
}

TEST(AnalyticsLedger, AChangeNeverMovesUpdatedAtBack) {
    AnalyticsLedger ledger = active();
    ledger.record(AnalyticsAction::application, noon.addSecs(100), preferences, environment);
    AnalyticsEnvironment later = environment;
    later.appVersion = QStringLiteral("1.5");
    ledger.record(AnalyticsAction::application, noon.addSecs(40), preferences, later);
    const AnalyticsReport& summary = ledger.entries[2].report;
    EXPECT_EQ(summary.updatedAt, noon.toSecsSinceEpoch() + 100);
    EXPECT_EQ(summary.revision, 3);
    EXPECT_EQ(summary.sequence, 5);
    EXPECT_EQ(summary.environment, later);
}

TEST(AnalyticsLedger, PruneDropsWhatIsOlderThanSevenDaysThenAllButTheNewest24) {
    const std::int64_t t = noon.toSecsSinceEpoch();
    {
        AnalyticsLedger ledger = active();
        ledger.prune(noon.addSecs(604'800));
        EXPECT_EQ(ledger.entries.size(), 1u);
        ledger.prune(noon.addSecs(604'800).addMSecs(999));
        EXPECT_EQ(ledger.entries.size(), 1u);
        ledger.prune(noon.addSecs(604'801));
        EXPECT_TRUE(ledger.entries.empty());
        EXPECT_EQ(ledger.sequence, 1);
    }
    {
        AnalyticsLedger ledger = active();
        const AnalyticsReport model = ledger.entries.front().report;
        ledger.entries.clear();
        for (std::int64_t index = 0; index < 30; ++index) {
            // Creation order is list order, whatever the times.
            ledger.entries.push_back(entryUpdatedAt(model, t - (index % 2 ? 100 : 0), index + 1));
        }
        const std::vector<AnalyticsEntry> all = ledger.entries;
        ledger.prune(noon);
        EXPECT_EQ(ledger.entries, std::vector<AnalyticsEntry>(all.begin() + 6, all.end()));
    }
    {
        AnalyticsLedger ledger = active();
        const AnalyticsReport model = ledger.entries.front().report;
        ledger.entries.clear();
        for (std::int64_t index = 0; index < 30; ++index) {
            ledger.entries.push_back(entryUpdatedAt(model, t - 604'801 + (index < 10 ? 0 : 1), index + 1));
        }
        const std::vector<AnalyticsEntry> all = ledger.entries;
        ledger.prune(noon);
        // The ten old ones go first; of the twenty left all stay.
        EXPECT_EQ(ledger.entries, std::vector<AnalyticsEntry>(all.begin() + 10, all.end()));
    }
    {
        // A record prunes first, then may add two reports.
        AnalyticsLedger ledger = awaiting();
        ledger.activate(noon.addDays(-1), preferences, environment);
        const AnalyticsReport model = ledger.entries.front().report;
        for (std::int64_t index = 0; index < 23; ++index) {
            ledger.entries.push_back(entryUpdatedAt(model, t, index + 2));
        }
        ledger.entries.push_back(entryUpdatedAt(model, t, 25));
        ledger.entries.push_back(entryUpdatedAt(model, t, 26));
        ASSERT_EQ(ledger.entries.size(), 26u);
        const AnalyticsEntry oldestKept = ledger.entries[2];
        EXPECT_TRUE(ledger.record(AnalyticsAction::application, noon, preferences, environment));
        ASSERT_EQ(ledger.entries.size(), 26u);
        EXPECT_EQ(ledger.entries.front(), oldestKept);
        EXPECT_EQ(ledger.entries[24].report.kind, AnalyticsReport::firstUse);
        EXPECT_EQ(ledger.entries[25].report.kind, AnalyticsReport::dailySummary);
    }
}

TEST(AnalyticsLedger, ReceiptsAcknowledgeOnlyAnExactReportAndRevision) {
    AnalyticsLedger ledger = active();
    ledger.record(AnalyticsAction::application, noon, preferences, environment);
    ledger.record(AnalyticsAction::application, noon, preferences, environment);
    const QString observed = ledger.entries[0].report.eventID;
    const QString firstUse = ledger.entries[1].report.eventID;
    const QString summary = ledger.entries[2].report.eventID;
    ASSERT_EQ(ledger.entries[2].report.revision, 3);

    struct Case {
        const char* name;
        std::vector<AnalyticsReceipt> receipts;
        std::vector<std::int64_t> uploaded;
    };
    const Case cases[] = {
        {"nothing", {}, {0, 0, 0}},
        {"each at its revision", {{observed, 1}, {firstUse, 1}, {summary, 3}}, {1, 1, 3}},
        {"an older revision", {{summary, 2}}, {0, 0, 2}},
        {"revision 0", {{summary, 0}}, {0, 0, 0}},
        {"a negative revision", {{summary, -1}}, {0, 0, 0}},
        {"a revision the report never had", {{summary, 4}, {observed, 2}}, {0, 0, 0}},
        {"an unknown report", {{QStringLiteral("00000000-0000-4000-8000-000000000000"), 1}}, {0, 0, 0}},
        {"an identifier in another case", {{observed.toUpper(), 1}}, {0, 0, 0}},
        {"a lower revision after a higher one", {{summary, 3}, {summary, 1}, {summary, 3}}, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        AnalyticsLedger acknowledged = ledger;
        acknowledged.acknowledge(c.receipts);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(acknowledged.entries[index].uploadedRevision, c.uploaded[index])
                << c.name << " " << index;
        }
        // Nothing else changes.
        for (std::size_t index = 0; index < 3; ++index) {
            acknowledged.entries[index].uploadedRevision = 0;
        }
        EXPECT_EQ(acknowledged, ledger) << c.name;
    }
}

TEST(AnalyticsLedger, PendingListsEachReportWhoseRevisionIsNotAcknowledged) {
    AnalyticsLedger ledger = active();
    ledger.record(AnalyticsAction::website, noon, preferences, environment);
    ASSERT_EQ(ledger.pending().size(), 3u);
    EXPECT_EQ(ledger.pending()[0], ledger.entries[0].report);
    EXPECT_EQ(ledger.pending()[2], ledger.entries[2].report);

    std::vector<AnalyticsReceipt> receipts;
    for (const AnalyticsReport& report : ledger.pending()) {
        receipts.push_back({report.eventID, report.revision});
    }
    ledger.acknowledge(receipts);
    EXPECT_TRUE(ledger.pending().empty());

    ledger.record(AnalyticsAction::website, noon.addSecs(5), preferences, environment);
    const std::vector<AnalyticsReport> again = ledger.pending();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].eventID, ledger.entries[2].report.eventID);
    EXPECT_EQ(again[0].revision, 3);
    EXPECT_EQ(again[0].counts.websiteOpens, 2);
    EXPECT_EQ(ledger.entries[2].uploadedRevision, 2);
}

TEST(AnalyticsLedger, WithdrawalForgetsTheReportsButKeepsTheCounterAndTheHistory) {
    AnalyticsLedger ledger = active();
    ledger.destination = QStringLiteral("https://stats.example.com/v1/analytics");
    ledger.record(AnalyticsAction::application, noon, preferences, environment);
    ledger.schemaVersion = 1;

    ledger.disable();

    AnalyticsLedger expected;
    expected.everShared = true;
    expected.sequence = 4;
    EXPECT_EQ(ledger, expected);
    ledger.disable();
    EXPECT_EQ(ledger, expected);

    ledger.requestSharing(false);
    EXPECT_EQ(ledger.sequence, 0);
    EXPECT_EQ(ledger.activationCohort, AnalyticsLedger::returningConsentCohort.toString());

    AnalyticsLedger waiting = awaiting();
    waiting.disable();
    EXPECT_FALSE(waiting.sharingEnabled || waiting.activationCohort || waiting.awaitingActivation());
    EXPECT_TRUE(waiting.everShared);
}

TEST(AnalyticsLedger, AnActiveLedgerSurvivesItsFile) {
    AnalyticsLedger ledger = active();
    ledger.destination = QStringLiteral("https://stats.example.com/v1/analytics");
    ledger.record(AnalyticsAction::application, noon, preferences, environment);
    ledger.preferencesChanged(noon.addSecs(1), otherPreferences(50), environment);
    ledger.acknowledge({{ledger.entries[0].report.eventID, 1}});

    const AnalyticsLedger read = AnalyticsLedger::decode(ledger.encoded());

    EXPECT_EQ(read, ledger);
    EXPECT_EQ(read.encoded(), ledger.encoded());
    EXPECT_EQ(rootKeys(ledger.encoded()),
              (std::set<QString>{"schemaVersion", "sharingEnabled", "installationID", "firstUseRecorded",
                                 "everShared", "destination", "entries", "lastPreferences", "sequence"}));
}
