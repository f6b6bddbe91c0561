#include "hyperkey/HyperKeyConfiguration.h"

#include "foundation/Json.h"

namespace corvelle {

ShortcutModifiers HyperKeyConfiguration::modifiers() const {
    const ShortcutModifiers base =
        ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command();
    return includesShift ? base | ShortcutModifiers::shift() : base;
}

QString HyperKeyConfiguration::triggerLabel() const {
    if (wheelTrigger == HyperWheelTrigger::keyAndSpace) {
        return source.displayLabel() + QStringLiteral(" + 空格");
    }
    return source.displayLabel();
}

HyperKeyConfiguration HyperKeyConfiguration::validated() const {
    HyperKeyConfiguration copy = *this;
    if (!copy.source.isValid()) {
        copy.source = HyperKeySource::capsLock();
    }
    return copy;
}

QJsonObject HyperKeyConfiguration::toJson() const {
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("source"), source.toJson()},
            {QStringLiteral("includesShift"), includesShift},
            {QStringLiteral("wheelTrigger"), wheelTrigger.rawValue()},
            {QStringLiteral("doubleTapOriginalKey"), doubleTapOriginalKey}};
}

HyperKeyConfiguration HyperKeyConfiguration::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"hyperKey");
    HyperKeyConfiguration configuration;
    configuration.enabled = Json::optional(object, u"enabled", Json::toBool).value_or(true);
    configuration.source = Json::optional(object, u"source", [](const QJsonValue& v, QStringView) {
                               return HyperKeySource::fromJson(v);
                           }).value_or(HyperKeySource::capsLock());
    configuration.includesShift = Json::optional(object, u"includesShift", Json::toBool).value_or(true);
    // An unknown trigger is read as the plain key rather than refusing the whole document.
    const std::optional<QString> trigger = Json::optional(object, u"wheelTrigger", Json::toString);
    configuration.wheelTrigger = HyperWheelTrigger::key;
    if (trigger) {
        configuration.wheelTrigger =
            HyperWheelTrigger::fromRawValue(*trigger).value_or(HyperWheelTrigger::key);
    }
    if (const std::optional<bool> doubleTap = Json::optional(object, u"doubleTapOriginalKey", Json::toBool)) {
        configuration.doubleTapOriginalKey = *doubleTap;
    } else if (configuration.source.isCapsLock()) {
        // Older documents knew only Caps Lock and named the setting after it.
        configuration.doubleTapOriginalKey =
            Json::optional(object, u"doubleTapCapsLock", Json::toBool).value_or(true);
    } else {
        configuration.doubleTapOriginalKey = false;
    }
    return configuration;
}

} // namespace corvelle
