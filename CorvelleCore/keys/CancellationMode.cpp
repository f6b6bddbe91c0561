/*
 * Converts the cancellation mode to and from its stored name; a name equal to neither case's
 * rawValue() gives no value.
 */
#include "keys/CancellationMode.h"

namespace corvelle {

std::optional<CancellationMode> CancellationMode::fromRawValue(QStringView raw) {
    for (const CancellationMode mode : allCases()) {
        if (mode.rawValue() == raw) {
            return mode;
        }
    }
    return std::nullopt;
}

QString CancellationMode::rawValue() const {
    return value_ == key ? QStringLiteral("key") : QStringLiteral("oppositeDirection");
}

} // namespace corvelle
