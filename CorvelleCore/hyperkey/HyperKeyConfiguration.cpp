/*
 * Derives the modifiers and the trigger label from the hyper-key settings and moves the settings
 * to and from JSON. Reading fills gaps with defaults and accepts the older name of the double-tap
 * setting, while writing uses current names only. fromJson does not call validated, which is a
 * separate step that repairs the source.
 */
#include "hyperkey/HyperKeyConfiguration.h"

#include "foundation/Json.h"

namespace corvelle {

ShortcutModifiers HyperKeyConfiguration::modifiers() const {
    const ShortcutModifiers base =
        ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command();
    return includesShift ? base | ShortcutModifiers::shift() : base;
}

// The space key is appended only in the keyAndSpace mode, so the label names everything the user
// has to press.
QString HyperKeyConfiguration::triggerLabel() const {
    if (wheelTrigger == HyperWheelTrigger::keyAndSpace) {
        return source.displayLabel() + QStringLiteral(" + 空格");
    }
    return source.displayLabel();
}

// Works on a copy and touches nothing but the source; the other settings, including the double
// tap, keep their values.
HyperKeyConfiguration HyperKeyConfiguration::validated() const {
    HyperKeyConfiguration copy = *this;
    if (!copy.source.isValid()) {
        copy.source = HyperKeySource::capsLock();
    }
    return copy;
}

void HyperKeyConfiguration::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("doubleTapOriginalKey").boolean(doubleTapOriginalKey);
    out.key("enabled").boolean(enabled);
    out.key("includesShift").boolean(includesShift);
    source.toJson(out.key("source"));
    out.key("wheelTrigger").string(wheelTrigger.rawValue());
    out.endObject();
}

HyperKeyConfiguration HyperKeyConfiguration::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "hyperKey");
    HyperKeyConfiguration configuration;
    configuration.enabled = Json::optional(object, "enabled", Json::toBool).value_or(true);
    // The source is read before the double tap, whose default depends on it.
    configuration.source =
        Json::optional(object, "source", HyperKeySource::fromJson).value_or(HyperKeySource::capsLock());
    configuration.includesShift = Json::optional(object, "includesShift", Json::toBool).value_or(true);
    // An unknown trigger is read as the plain key rather than refusing the whole document.
    const std::optional<QString> trigger = Json::optional(object, "wheelTrigger", Json::toString);
    configuration.wheelTrigger = HyperWheelTrigger::key;
    if (trigger) {
        // A missing trigger and an unknown one end the same way, as the plain key.
        configuration.wheelTrigger =
            HyperWheelTrigger::fromRawValue(*trigger).value_or(HyperWheelTrigger::key);
    }
    // The current member wins whenever it is present. Without it, a Caps Lock source takes
    // doubleTapCapsLock, or true if that is missing too, while any other source gets false even if
    // doubleTapCapsLock is true, because that setting was never about its key.
    if (const std::optional<bool> doubleTap = Json::optional(object, "doubleTapOriginalKey", Json::toBool)) {
        configuration.doubleTapOriginalKey = *doubleTap;
    } else if (configuration.source.isCapsLock()) {
        // Older documents knew only Caps Lock and named the setting after it.
        configuration.doubleTapOriginalKey =
            Json::optional(object, "doubleTapCapsLock", Json::toBool).value_or(true);
    } else {
        configuration.doubleTapOriginalKey = false;
    }
    return configuration;
}

} // namespace corvelle
