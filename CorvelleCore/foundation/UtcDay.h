#pragma once

#include <QString>
#include <QtGlobal>

namespace corvelle::UtcDay {

// The calendar day at UTC of a time in whole seconds since 1970, as "YYYY-MM-DD".
QString of(qint64 secondsSince1970);

} // namespace corvelle::UtcDay
