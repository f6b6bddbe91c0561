#include "keys/ShortcutModifiers.h"

#include "foundation/Json.h"

#include <QStringList>

namespace corvelle {

QString ShortcutModifiers::symbols() const {
    QStringList parts;
    if (contains(control())) {
        parts << QStringLiteral("⌃");
    }
    if (contains(option())) {
        parts << QStringLiteral("⌥");
    }
    if (contains(shift())) {
        parts << QStringLiteral("⇧");
    }
    if (contains(command())) {
        parts << QStringLiteral("⌘");
    }
    return parts.join(QLatin1Char(' '));
}

ShortcutModifiers ShortcutModifiers::fromJson(const QJsonValue& value) {
    return {Json::toInteger<std::uint8_t>(value, u"modifiers")};
}

} // namespace corvelle
