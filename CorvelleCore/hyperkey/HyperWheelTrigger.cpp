/*
 * Converts the wheel trigger to and from its stored name and gives its title; fromRawValue()
 * compares with rawValue(), so the two stay inverse and an unknown name gives no value.
 */
#include "hyperkey/HyperWheelTrigger.h"

namespace corvelle {

std::optional<HyperWheelTrigger> HyperWheelTrigger::fromRawValue(QStringView raw) {
    for (const HyperWheelTrigger trigger : allCases()) {
        if (trigger.rawValue() == raw) {
            return trigger;
        }
    }
    return std::nullopt;
}

QString HyperWheelTrigger::rawValue() const {
    return value_ == key ? QStringLiteral("key") : QStringLiteral("keyAndSpace");
}

QString HyperWheelTrigger::title() const {
    return value_ == key ? QStringLiteral("超级键") : QStringLiteral("超级键 + 空格");
}

} // namespace corvelle
