/*
 * Turns a modifier set into readable names and into a JSON integer and back. Both text forms share
 * names(), which walks a caller-given order and keeps the modifiers the set contains, so they
 * differ only in order and in being joined or not.
 */
#include "keys/ShortcutModifiers.h"

#include "foundation/Json.h"

#include <initializer_list>

namespace corvelle {

namespace {

// This desktop's names: Control is Ctrl, Option is Alt, Command is Super.
QString name(ShortcutModifiers modifier) {
    // Only a single bit has a name; a combined or empty value matches no case and gives a null
    // string.
    switch (modifier.rawValue) {
    case ShortcutModifiers::controlBit:
        return QStringLiteral("Ctrl");
    case ShortcutModifiers::optionBit:
        return QStringLiteral("Alt");
    case ShortcutModifiers::shiftBit:
        return QStringLiteral("Shift");
    case ShortcutModifiers::commandBit:
        return QStringLiteral("Super");
    }
    return {};
}

QStringList names(ShortcutModifiers set, std::initializer_list<ShortcutModifiers> order) {
    QStringList parts;
    // The order list decides both sequence and coverage. A raw value of 14 gives "Alt Shift Super"
    // from symbols() but "Alt", "Super", "Shift" from words(); bits above 8 add nothing to either.
    for (const ShortcutModifiers modifier : order) {
        if (set.contains(modifier)) {
            parts << name(modifier);
        }
    }
    return parts;
}

} // namespace

QString ShortcutModifiers::symbols() const {
    return names(*this, {control(), option(), shift(), command()}).join(QLatin1Char(' '));
}

QStringList ShortcutModifiers::words() const {
    return names(*this, {control(), option(), command(), shift()});
}

void ShortcutModifiers::toJson(Json::Writer& out) const {
    out.integer(rawValue);
}

ShortcutModifiers ShortcutModifiers::fromJson(const Json::Value& value) {
    // No mask is applied here to the number read, so this step does not itself strip the bits that
    // name no modifier.
    return {Json::toInteger<std::uint8_t>(value, "modifiers")};
}

} // namespace corvelle
