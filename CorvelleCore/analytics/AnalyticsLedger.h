#pragma once

#include "analytics/AnalyticsAction.h"
#include "analytics/AnalyticsEntry.h"
#include "analytics/AnalyticsEnvironment.h"
#include "analytics/AnalyticsPreferences.h"
#include "analytics/AnalyticsReceipt.h"
#include "analytics/AnalyticsReport.h"
#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle {

// The user's consent to share usage statistics and the reports made since, the root of analytics.json. It
// does no input or output and reads no clock: times and snapshots come as arguments. Its consent is in one of
// three states: off (not sharing, no identifier, no cohort), awaiting activation (sharing, a cohort, no
// identifier) or active (sharing, an identifier, no cohort). The operations keep it so; the owner sets only
// schemaVersion and destination and otherwise reads the fields.
struct AnalyticsLedger {
    static constexpr std::int64_t currentSchemaVersion = 1;

    // The activation cohorts.
    static constexpr QStringView returningConsentCohort = u"returning_consent";
    static constexpr QStringView existingCohort = u"existing";
    static constexpr QStringView newObservationCohort = u"new_observation";

    // Reports unchanged for longer are dropped, and of the rest only the newest are kept.
    static constexpr std::int64_t retentionSeconds = 604'800;
    static constexpr std::size_t keptEntries = 24;

    std::int64_t schemaVersion = currentSchemaVersion;
    bool sharingEnabled = false;
    // A random UUID in lower case, made at activation.
    std::optional<QString> installationID;
    bool firstUseRecorded = false;
    // Survives a withdrawal.
    bool everShared = false;
    // The collector's address for which the consent holds.
    std::optional<QString> destination;
    // Oldest first.
    std::vector<AnalyticsEntry> entries;
    // The snapshot last written into a report.
    std::optional<AnalyticsPreferences> lastPreferences;
    // Raised at every report made or changed; back to 0 at each consent.
    std::int64_t sequence = 0;
    // Chosen at consent, held until activation.
    std::optional<QString> activationCohort;

    bool operator==(const AnalyticsLedger&) const = default;

    bool awaitingActivation() const;

    // The UTC calendar day of a time, "YYYY-MM-DD".
    static QString day(const QDateTime& time);

    // Notes the consent and its cohort; `existing` says the installation was there before this start. Does
    // nothing while sharing is on.
    void requestSharing(bool existing);
    // Gives the ledger its identifier and its first_observed report; only while awaiting activation.
    void activate(const QDateTime& time, const AnalyticsPreferences& preferences,
                  const AnalyticsEnvironment& environment);
    // Withdraws the consent and forgets every report; schemaVersion, everShared and sequence stay.
    void disable();
    // Consent and activation in one step.
    void enable(const QDateTime& time, bool existing, const AnalyticsPreferences& preferences,
                const AnalyticsEnvironment& environment);
    // Counts the action into the day's summary while active; true when this call made the first_use report.
    bool record(AnalyticsAction action, const QDateTime& time, const AnalyticsPreferences& preferences,
                const AnalyticsEnvironment& environment);
    // Notes the snapshot in the day's preferences_snapshot report while active, when it differs from the
    // last one.
    void preferencesChanged(const QDateTime& time, const AnalyticsPreferences& preferences,
                            const AnalyticsEnvironment& environment);
    // Drops the reports unchanged for more than seven days, then all but the 24 newest.
    void prune(const QDateTime& time);
    // The reports whose current revision the collector has not acknowledged, in the ledger's order.
    std::vector<AnalyticsReport> pending() const;
    // Raises the acknowledged revision of each report that a receipt names at a revision it has had.
    void acknowledge(const std::vector<AnalyticsReceipt>& receipts);

    // The file form: one compact object without the optional members that hold nothing.
    void toJson(Json::Writer& out) const;
    // Throws DecodingError for a document that is not the file form; checks nothing beyond it.
    static AnalyticsLedger fromJson(const Json::Value& value);
    QByteArray encoded() const;
    static AnalyticsLedger decode(const QByteArray& bytes);

private:
    void makeReport(QStringView kind, const QDateTime& time, QStringView cohort,
                    const AnalyticsPreferences& preferences, const AnalyticsEnvironment& environment);
    void change(std::size_t index, const QDateTime& time, const AnalyticsPreferences& preferences,
                const AnalyticsEnvironment& environment);
    // The position of the day's report of the kind, made when there is none.
    std::size_t dailyIndex(QStringView kind, const QDateTime& time, const AnalyticsPreferences& preferences,
                           const AnalyticsEnvironment& environment);
};

} // namespace corvelle
