/*
 * Keeps the consent and its reports as one value that the caller loads, changes and saves. Consent
 * is noted first and activation then makes the identifier and the first report; after that,
 * actions and changed preferences go into one report per kind and UTC day. Each change raises the
 * report's revision, which puts it among the pending ones until a receipt for that revision is
 * acknowledged. Pruning happens when something is recorded or when the caller asks for it.
 */
#include "analytics/AnalyticsLedger.h"

#include "analytics/AnalyticsMembers.h"
#include "foundation/SecureRandom.h"
#include "foundation/UtcDay.h"
#include "foundation/UuidText.h"

#include <algorithm>
#include <limits>

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

// One spelling per key is enough here, as the ledger itself is written and read in the file form
// only.
constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("schemaVersion"), self.schemaVersion);
    visit(Key("sharingEnabled"), self.sharingEnabled);
    visit(Key("installationID"), self.installationID);
    visit(Key("firstUseRecorded"), self.firstUseRecorded);
    visit(Key("everShared"), self.everShared);
    visit(Key("destination"), self.destination);
    visit(Key("entries"), self.entries);
    visit(Key("lastPreferences"), self.lastPreferences);
    visit(Key("sequence"), self.sequence);
    visit(Key("activationCohort"), self.activationCohort);
};

// The fraction dropped towards zero.
std::int64_t wholeSeconds(const QDateTime& time) {
    return time.toMSecsSinceEpoch() / 1000;
}

// A count from a file may already be at the top; it stays there rather than overflow.
std::int64_t raised(std::int64_t count) {
    return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

QString newIdentifier() {
    return UuidText::lower(SecureRandom::uuid());
}

} // namespace

bool AnalyticsLedger::awaitingActivation() const {
    return sharingEnabled && !installationID && activationCohort;
}

QString AnalyticsLedger::day(const QDateTime& time) {
    // The day holds the instant itself, so a time before 1970 rounds down.
    const qint64 milliseconds = time.toMSecsSinceEpoch();
    // Division drops the fraction towards zero, so a negative remainder takes one second more: -1
    // ms gives second -1, on 1969-12-31, while -1000 ms has no remainder and gives -1 as well.
    const qint64 seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
    return UtcDay::of(seconds);
}

void AnalyticsLedger::requestSharing(bool existing) {
    if (sharingEnabled) {
        return;
    }
    // Must be chosen before everShared is set below, or a first consent would count as a returning
    // one. An earlier consent outweighs `existing`.
    activationCohort = (everShared ? returningConsentCohort
                        : existing ? existingCohort
                                   : newObservationCohort)
                           .toString();
    sharingEnabled = true;
    installationID.reset();
    firstUseRecorded = false;
    entries.clear();
    sequence = 0;
    everShared = true;
    lastPreferences.reset();
}

void AnalyticsLedger::activate(const QDateTime& time, const AnalyticsPreferences& preferences,
                               const AnalyticsEnvironment& environment) {
    if (!awaitingActivation()) {
        return;
    }
    installationID = newIdentifier();
    // Copied before the reset, because makeReport takes only a view of the text. Identifier set
    // and cohort cleared together turn awaiting into active, so a second call does nothing.
    const QString cohort = *activationCohort;
    activationCohort.reset();
    makeReport(AnalyticsReport::firstObserved, time, cohort, preferences, environment);
}

void AnalyticsLedger::disable() {
    sharingEnabled = false;
    installationID.reset();
    firstUseRecorded = false;
    entries.clear();
    // A later requestSharing does not set the destination again; that is left to the owner.
    destination.reset();
    lastPreferences.reset();
    activationCohort.reset();
}

void AnalyticsLedger::enable(const QDateTime& time, bool existing, const AnalyticsPreferences& preferences,
                             const AnalyticsEnvironment& environment) {
    if (sharingEnabled) {
        return;
    }
    requestSharing(existing);
    activate(time, preferences, environment);
}

bool AnalyticsLedger::record(AnalyticsAction action, const QDateTime& time,
                             const AnalyticsPreferences& preferences,
                             const AnalyticsEnvironment& environment) {
    if (!sharingEnabled || !installationID) {
        return false;
    }
    const bool firstUse = !firstUseRecorded;
    // Comes before any position is looked up, since erasing entries shifts the rest. The reports
    // made below can take the list past keptEntries until the next prune.
    prune(time);
    if (firstUse) {
        makeReport(AnalyticsReport::firstUse, time, {}, preferences, environment);
        firstUseRecorded = true;
    }
    // A summary made here starts at revision 1 and change raises it to 2. On a fresh consent,
    // first_observed takes sequence 1, first_use 2, the new summary 3 and its first count 4.
    const std::size_t index = dailyIndex(AnalyticsReport::dailySummary, time, preferences, environment);
    entries[index].report.counts.add(action);
    change(index, time, preferences, environment);
    return firstUse;
}

void AnalyticsLedger::preferencesChanged(const QDateTime& time, const AnalyticsPreferences& preferences,
                                         const AnalyticsEnvironment& environment) {
    if (!sharingEnabled || !installationID) {
        return;
    }
    prune(time);
    // Compares with the snapshot last written into a report of any kind, so a new day alone makes
    // no preferences report. An empty lastPreferences differs from every snapshot.
    if (lastPreferences == preferences) {
        return;
    }
    change(dailyIndex(AnalyticsReport::preferencesSnapshot, time, preferences, environment), time,
           preferences, environment);
}

void AnalyticsLedger::prune(const QDateTime& time) {
    // The age counts from the last change, not from the making. A report exactly 604,800 seconds
    // old stays; one a second older goes.
    const std::int64_t oldest = wholeSeconds(time) - retentionSeconds;
    std::erase_if(entries, [oldest](const AnalyticsEntry& entry) { return entry.report.updatedAt < oldest; });
    if (entries.size() > keptEntries) {
        // Entries are in the order they were made, so the front goes first: of 30 the first 6 are
        // dropped, even if one of them was changed lately.
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(keptEntries));
    }
}

std::vector<AnalyticsReport> AnalyticsLedger::pending() const {
    std::vector<AnalyticsReport> reports;
    for (const AnalyticsEntry& entry : entries) {
        if (entry.report.revision > entry.uploadedRevision) {
            reports.push_back(entry.report);
        }
    }
    return reports;
}

void AnalyticsLedger::acknowledge(const std::vector<AnalyticsReceipt>& receipts) {
    for (const AnalyticsReceipt& receipt : receipts) {
        const auto found = std::ranges::find_if(entries, [&receipt](const AnalyticsEntry& entry) {
            return entry.report.eventID == receipt.eventID;
        });
        // Receipts for reports since pruned or forgotten are skipped, as are revisions the report
        // has not reached.
        if (found == entries.end() || receipt.revision < 1 || receipt.revision > found->report.revision) {
            continue;
        }
        // A report changed during its upload stays pending: at revision 3, a receipt for 2 leaves
        // 3 > 2. The maximum keeps a late or repeated receipt from lowering the mark.
        found->uploadedRevision = std::max(found->uploadedRevision, receipt.revision);
    }
}

void AnalyticsLedger::makeReport(QStringView kind, const QDateTime& time, QStringView cohort,
                                 const AnalyticsPreferences& preferences,
                                 const AnalyticsEnvironment& environment) {
    sequence = raised(sequence);
    const std::int64_t seconds = wholeSeconds(time);
    AnalyticsReport report;
    report.schemaVersion = AnalyticsReport::currentSchemaVersion;
    report.eventID = newIdentifier();
    // Both paths here, activate and the daily reports of an active ledger, have set the identifier
    // before.
    report.installationID = installationID.value_or(QString());
    report.kind = kind.toString();
    report.day = day(time);
    report.observedAt = seconds;
    report.updatedAt = seconds;
    report.revision = 1;
    report.sequence = sequence;
    report.cohort = cohort.toString();
    report.preferences = preferences;
    report.environment = environment;
    // Appending keeps the oldest first, and dailyIndex relies on the new entry being the last.
    // Uploaded revision 0 makes the report pending at once.
    entries.push_back(AnalyticsEntry{std::move(report), 0});
    lastPreferences = preferences;
}

void AnalyticsLedger::change(std::size_t index, const QDateTime& time,
                             const AnalyticsPreferences& preferences,
                             const AnalyticsEnvironment& environment) {
    AnalyticsReport& report = entries[index].report;
    sequence = raised(sequence);
    report.sequence = sequence;
    report.revision = raised(report.revision);
    // A clock set back does not make the report look older to prune.
    report.updatedAt = std::max(report.updatedAt, wholeSeconds(time));
    report.preferences = preferences;
    report.environment = environment;
    lastPreferences = preferences;
}

std::size_t AnalyticsLedger::dailyIndex(QStringView kind, const QDateTime& time,
                                        const AnalyticsPreferences& preferences,
                                        const AnalyticsEnvironment& environment) {
    const QString today = day(time);
    // The day is compared as text, so a new report begins at midnight UTC, not at local midnight.
    const auto found = std::ranges::find_if(entries, [&](const AnalyticsEntry& entry) {
        return entry.report.kind == kind && entry.report.day == today;
    });
    if (found != entries.end()) {
        return static_cast<std::size_t>(found - entries.begin());
    }
    makeReport(kind, time, {}, preferences, environment);
    return entries.size() - 1;
}

void AnalyticsLedger::toJson(Json::Writer& out) const {
    AnalyticsMembers::write(*this, out, AnalyticsKeyForm::file, members);
}

AnalyticsLedger AnalyticsLedger::fromJson(const Json::Value& value) {
    return AnalyticsMembers::read<AnalyticsLedger>(value, "ledger", AnalyticsKeyForm::file, members);
}

QByteArray AnalyticsLedger::encoded() const {
    return Json::encode(*this);
}

AnalyticsLedger AnalyticsLedger::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
