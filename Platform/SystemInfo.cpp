/*
 * Gives the system version as three numbers, from the environment when the text there parses in
 * full and otherwise from a fixed value, so a malformed setting is ignored without an error.
 */
#include "SystemInfo.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace corvelle {

OperatingSystemVersion SystemInfo::operatingSystemVersion() {
    if (const auto version = parseVersion(qEnvironmentVariable("CORVELLE_SYSTEM_VERSION"))) {
        return *version;
    }
    return {26, 0, 0};
}

std::optional<OperatingSystemVersion> SystemInfo::parseVersion(QStringView text) {
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int numbers[3] = {};
    for (qsizetype index = 0; index < 3; ++index) {
        const QStringView part = parts[index];
        // toInt alone would let a sign through, so "+26.0.0" is refused here.
        const bool digitsOnly = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        // Stays false for a refused part; toInt also clears it for a number too large for int.
        bool ok = false;
        numbers[index] = digitsOnly ? part.toInt(&ok) : 0;
        if (!ok) {
            return std::nullopt;
        }
    }
    return OperatingSystemVersion{numbers[0], numbers[1], numbers[2]};
}

} // namespace corvelle
