#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <string_view>

namespace corvelle::SupportJson {

// The two reference dates of the support files, in milliseconds since 1970-01-01 UTC.
inline constexpr qint64 unixEpoch = 0;
inline constexpr qint64 referenceDate2001 = 978'307'200'000;

// Seconds (with fraction) since the epoch, kept to the millisecond. None for a number that is not finite or
// lies more than 10^12 seconds (about 31,000 years) from 1970, so that every point written reads back as the
// same millisecond.
std::optional<QDateTime> fromSeconds(double seconds, qint64 epoch);
double toSeconds(const QDateTime& date, qint64 epoch);

// Readers for Json::required and Json::optional: a number of seconds since 1970 or since 2001, and bytes as
// standard base64. Each throws DecodingError for anything else.
QDateTime toDateSince1970(const Json::Value& value, std::string_view context);
QDateTime toDateSince2001(const Json::Value& value, std::string_view context);
QByteArray toBase64Bytes(const Json::Value& value, std::string_view context);

} // namespace corvelle::SupportJson
