#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <optional>

namespace corvelle {

// What the support service remembers about its one-time invitation, and the highest catalog revision it has
// ever installed. Kept in "reminder.json".
struct SupportReminderState {
    static constexpr std::int64_t maximumElapsedDays = 36'500;
    static constexpr std::int64_t dueAfterDays = 180;

    // Only 1 is current; a record of another version is never due.
    std::int64_t schemaVersion = 1;
    // When counting began.
    QDateTime startedAt;
    // Whether the program had been launched before counting began; the invitation words its text by it.
    bool existingInstallation = false;
    // When the invitation first came on screen.
    std::optional<QDateTime> reminderShownAt = std::nullopt;
    // When the user said that they had supported the program.
    std::optional<QDateTime> selfReportedSupportAt = std::nullopt;
    std::optional<std::int64_t> highestCatalogRevision = std::nullopt;

    // Whole days from startedAt to `at`, at most maximumElapsedDays; 0 when `at` is not later or either
    // point is unknown.
    std::int64_t elapsedDays(const QDateTime& at) const;
    // Counting has reached 180 days and the invitation was neither shown nor made needless.
    bool isDue(const QDateTime& at) const;

    // Each sets its date only the first time; neither date ever changes afterwards.
    void shown(const QDateTime& at);
    void supported(const QDateTime& at);
    // Raises highestCatalogRevision to the revision; afterwards it is always present.
    void acceptedCatalog(std::int64_t revision);

    bool operator==(const SupportReminderState&) const = default;

    // The file form, one compact object; dates in seconds since 2001-01-01 UTC. Optional members are written
    // only when set and read as absent when missing or null; "schemaVersion" is read whatever its value.
    void toJson(Json::Writer& out) const;
    static SupportReminderState fromJson(const Json::Value& value);
    QByteArray encoded() const;
    // Throws DecodingError.
    static SupportReminderState decode(const QByteArray& bytes);
};

} // namespace corvelle
