/*
 * Converts between the numbers of seconds in the support files and UTC dates with millisecond
 * precision, and decodes base64 members. Both date readers go through toDate, which turns an
 * out-of-range number into a decoding failure.
 */
#include "support/SupportJson.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"

#include <QTimeZone>

#include <cmath>

namespace corvelle::SupportJson {

namespace {

constexpr double farthestSeconds = 1e12;

QDateTime toDate(const Json::Value& value, std::string_view context, qint64 epoch) {
    const std::optional<QDateTime> date = fromSeconds(Json::toDouble(value, context), epoch);
    if (!date) {
        Json::fail(context, "expected a point in time");
    }
    return *date;
}

} // namespace

std::optional<QDateTime> fromSeconds(double seconds, qint64 epoch) {
    const double since1970 = seconds + static_cast<double>(epoch) / 1000.0;
    // The negated comparison also catches NaN, which fails every ordering test. Testing before
    // llround keeps its argument near 10^15 at most, where a double still holds whole milliseconds
    // exactly.
    if (!(std::fabs(since1970) <= farthestSeconds)) {
        return std::nullopt;
    }
    // With the 2001 epoch, 1.5 gives 1,500 + 978,307,200,000 = 978,307,201,500 ms.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + epoch, QTimeZone::utc());
}

double toSeconds(const QDateTime& date, qint64 epoch) {
    return static_cast<double>(date.toMSecsSinceEpoch() - epoch) / 1000.0;
}

QDateTime toDateSince1970(const Json::Value& value, std::string_view context) {
    return toDate(value, context, unixEpoch);
}

QDateTime toDateSince2001(const Json::Value& value, std::string_view context) {
    return toDate(value, context, referenceDate2001);
}

QByteArray toBase64Bytes(const Json::Value& value, std::string_view context) {
    std::optional<QByteArray> bytes = Base64::decode(Json::toString(value, context));
    if (!bytes) {
        Json::fail(context, "expected standard base64");
    }
    return std::move(*bytes);
}

} // namespace corvelle::SupportJson
