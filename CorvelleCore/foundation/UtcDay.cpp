/*
 * Formats epoch seconds as an ISO date in UTC: 86399 gives 1970-01-01 and 86400 gives 1970-01-02,
 * whatever the local time zone.
 */
#include "foundation/UtcDay.h"

#include <QDateTime>
#include <QTimeZone>

namespace corvelle::UtcDay {

QString of(qint64 secondsSince1970) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc()).date().toString(Qt::ISODate);
}

} // namespace corvelle::UtcDay
