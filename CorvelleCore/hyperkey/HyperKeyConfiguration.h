#pragma once

#include "foundation/JsonForward.h"
#include "hyperkey/HyperKeySource.h"
#include "hyperkey/HyperWheelTrigger.h"
#include "keys/ShortcutModifiers.h"

namespace corvelle {

// The persisted hyper-key settings.
struct HyperKeyConfiguration {
    bool enabled = true;
    HyperKeySource source = HyperKeySource::capsLock();
    bool includesShift = true;
    HyperWheelTrigger wheelTrigger = HyperWheelTrigger::key;
    bool doubleTapOriginalKey = true;

    // The defaults with the key switched off: where the controller starts, and what releases the key.
    static HyperKeyConfiguration disabled() {
        HyperKeyConfiguration configuration;
        configuration.enabled = false;
        return configuration;
    }

    // The modifiers the hyper key stands for: Control, Option and Command, and Shift when it is included.
    ShortcutModifiers modifiers() const;
    QString triggerLabel() const;
    // The same settings with an invalid source replaced by Caps Lock.
    HyperKeyConfiguration validated() const;

    bool operator==(const HyperKeyConfiguration&) const = default;

    void toJson(Json::Writer& out) const;
    // Every member is optional, so older documents read; a member of the wrong type still fails.
    static HyperKeyConfiguration fromJson(const Json::Value& value);
};

} // namespace corvelle
