/*
 * Keeps the record behind the one-time invitation and decides when it is due. Days are counted
 * from startedAt, and isDue turns false for good once shown or supported has left its date.
 * acceptedCatalog tracks the highest revision, and toJson and fromJson carry the whole record, so
 * the dates and the revision survive a restart.
 */
#include "support/SupportReminderState.h"

#include "foundation/Json.h"
#include "support/SupportJson.h"

#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

void writeDate(Json::Writer& out, std::string_view key, const QDateTime& date) {
    out.key(key).number(SupportJson::toSeconds(date, SupportJson::referenceDate2001));
}

} // namespace

std::int64_t SupportReminderState::elapsedDays(const QDateTime& at) const {
    // An unset date counts as no time passed, so a record without a start is never due.
    if (!startedAt.isValid() || !at.isValid()) {
        return 0;
    }
    const double seconds = static_cast<double>(startedAt.msecsTo(at)) / 1000.0;
    if (!(seconds > 0)) {
        return 0;
    }
    // Days are whole spans of 86,400 seconds, not calendar dates: 15,552,000 s gives 180, one
    // millisecond less gives 179. The cap is applied before the cast to an integer.
    const double days = std::floor(seconds / 86'400.0);
    return static_cast<std::int64_t>(std::min(days, static_cast<double>(maximumElapsedDays)));
}

bool SupportReminderState::isDue(const QDateTime& at) const {
    // The two dates are tested for presence, not compared with `at`, so setting the clock back
    // does not bring the invitation back.
    return schemaVersion == 1 && elapsedDays(at) >= dueAfterDays && !reminderShownAt &&
           !selfReportedSupportAt;
}

void SupportReminderState::shown(const QDateTime& at) {
    if (!reminderShownAt) {
        reminderShownAt = at;
    }
}

void SupportReminderState::supported(const QDateTime& at) {
    if (!selfReportedSupportAt) {
        selfReportedSupportAt = at;
    }
}

void SupportReminderState::acceptedCatalog(std::int64_t revision) {
    // The mark never falls: 5 followed by 3 stays 5. With no earlier value it starts from 0, so a
    // negative revision would store 0.
    highestCatalogRevision = std::max(highestCatalogRevision.value_or(0), revision);
}

void SupportReminderState::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("existingInstallation").boolean(existingInstallation);
    if (highestCatalogRevision) {
        out.key("highestCatalogRevision").integer(*highestCatalogRevision);
    }
    if (reminderShownAt) {
        writeDate(out, "reminderShownAt", *reminderShownAt);
    }
    out.key("schemaVersion").integer(schemaVersion);
    if (selfReportedSupportAt) {
        writeDate(out, "selfReportedSupportAt", *selfReportedSupportAt);
    }
    writeDate(out, "startedAt", startedAt);
    out.endObject();
}

SupportReminderState SupportReminderState::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "reminder");
    SupportReminderState state;
    state.schemaVersion = Json::required(object, "schemaVersion", Json::toInteger<std::int64_t>);
    state.startedAt = Json::required(object, "startedAt", SupportJson::toDateSince2001);
    state.existingInstallation = Json::required(object, "existingInstallation", Json::toBool);
    state.reminderShownAt = Json::optional(object, "reminderShownAt", SupportJson::toDateSince2001);
    state.selfReportedSupportAt =
        Json::optional(object, "selfReportedSupportAt", SupportJson::toDateSince2001);
    state.highestCatalogRevision =
        Json::optional(object, "highestCatalogRevision", Json::toInteger<std::int64_t>);
    return state;
}

QByteArray SupportReminderState::encoded() const {
    return Json::encode(*this);
}

SupportReminderState SupportReminderState::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
