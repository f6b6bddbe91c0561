#pragma once

#include "analytics/AnalyticsCounts.h"
#include "analytics/AnalyticsEnvironment.h"
#include "analytics/AnalyticsKeyForm.h"
#include "analytics/AnalyticsPreferences.h"
#include "foundation/JsonForward.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace corvelle {

// One usage report. Times are whole seconds since 1970 at UTC.
struct AnalyticsReport {
    static constexpr std::int64_t currentSchemaVersion = 1;

    // The kinds of report.
    static constexpr QStringView firstObserved = u"first_observed";
    static constexpr QStringView firstUse = u"first_use";
    static constexpr QStringView dailySummary = u"daily_summary";
    static constexpr QStringView preferencesSnapshot = u"preferences_snapshot";

    std::int64_t schemaVersion = currentSchemaVersion;
    // A random UUID in lower case, made with the report.
    QString eventID;
    QString installationID;
    QString kind;
    // The UTC day of creation, "YYYY-MM-DD".
    QString day;
    std::int64_t observedAt = 0;
    std::int64_t updatedAt = 0;
    // 1 at creation, raised at every change.
    std::int64_t revision = 1;
    // The ledger's change counter at the report's last change.
    std::int64_t sequence = 0;
    // The activation cohort in a first_observed report, empty in the others.
    QString cohort;
    AnalyticsCounts counts;
    AnalyticsPreferences preferences;
    AnalyticsEnvironment environment;

    const QString& id() const { return eventID; }

    bool operator==(const AnalyticsReport&) const = default;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsReport fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
