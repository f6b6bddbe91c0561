/*
 * Times recording into an analytics ledger, encoding and decoding it, and encoding a batch of its
 * pending reports. Each benchmark starts from ledgerWith, which enables a ledger in memory,
 * records one launch and pads it with altered copies of that report up to the wanted length. This
 * setup stands before the timed loop, so the figures leave it out.
 */
#include "analytics/AnalyticsBatch.h"
#include "analytics/AnalyticsLedger.h"
#include "foundation/UuidText.h"
#include "settings/Configuration.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace corvelle;

namespace {

const QDateTime now(QDate(2025, 3, 9), QTime(12, 0), QTimeZone::utc());

AnalyticsPreferences preferences() {
    Configuration config;
    for (std::size_t i = 0; i < config.slots.size(); ++i) {
        config.slots[i] = LaunchItem{QStringLiteral("应用 %1").arg(i),
                                     QStringLiteral("/usr/share/applications/app%1.desktop").arg(i),
                                     LaunchItem::Kind::application};
    }
    return AnalyticsPreferences(config, QStringLiteral("not_registered"));
}

const AnalyticsEnvironment environment(QStringLiteral("1.4"), QStringLiteral("140"), QStringLiteral("26.0"),
                                       QStringLiteral("x86_64"), 2);

// An active ledger with today's summary and further reports of the last days, `count` entries in all.
AnalyticsLedger ledgerWith(std::size_t count) {
    AnalyticsLedger ledger;
    ledger.destination = QStringLiteral("https://stats.example.com/v1/analytics");
    ledger.enable(now.addDays(-6), false, preferences(), environment);
    ledger.record(AnalyticsAction::application, now, preferences(), environment);
    // Taken by value, because the inserts below move the entries and a reference into them would
    // not last.
    const AnalyticsReport model = ledger.entries.back().report;
    while (ledger.entries.size() < count) {
        AnalyticsReport report = model;
        report.eventID = UuidText::lower(QUuid::createUuid());
        report.kind = AnalyticsReport::preferencesSnapshot.toString();
        report.sequence = ++ledger.sequence;
        // Goes in behind the first entry, so that one stays in front and the newest copy stands
        // ahead of the older ones: after two rounds the order is first entry, second copy, first
        // copy, then the rest.
        ledger.entries.insert(ledger.entries.begin() + 1, AnalyticsEntry{report, 1});
    }
    return ledger;
}

} // namespace

// What a counted launch costs the service: the record and the file written after it.
static void BM_AnalyticsRecordAndFileForm(benchmark::State& state) {
    AnalyticsLedger ledger = ledgerWith(AnalyticsLedger::keptEntries);
    const AnalyticsPreferences snapshot = preferences();
    for (auto _ : state) {
        // The ledger is carried from one iteration to the next, so each record meets what the
        // earlier ones left.
        ledger.record(AnalyticsAction::folder, now, snapshot, environment);
        benchmark::DoNotOptimize(ledger.encoded());
    }
}
BENCHMARK(BM_AnalyticsRecordAndFileForm)->Unit(benchmark::kMicrosecond);

// The largest ledger file the service accepts.
static void BM_AnalyticsFullLedgerFileForm(benchmark::State& state) {
    const AnalyticsLedger ledger = ledgerWith(32);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ledger.encoded());
    }
}
BENCHMARK(BM_AnalyticsFullLedgerFileForm)->Unit(benchmark::kMicrosecond);

static void BM_AnalyticsFullLedgerDecode(benchmark::State& state) {
    const QByteArray file = ledgerWith(32).encoded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyticsLedger::decode(file));
    }
}
BENCHMARK(BM_AnalyticsFullLedgerDecode)->Unit(benchmark::kMicrosecond);

// The largest upload.
static void BM_AnalyticsBatchWireForm(benchmark::State& state) {
    const AnalyticsBatch batch{ledgerWith(AnalyticsLedger::keptEntries).pending()};
    // Skipping before the loop is enough: the library then runs no iteration, so a short batch
    // yields an error and no figure.
    if (batch.reports.size() != AnalyticsLedger::keptEntries) {
        state.SkipWithError("the batch is not full");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(batch.encoded());
    }
}
BENCHMARK(BM_AnalyticsBatchWireForm)->Unit(benchmark::kMicrosecond);
