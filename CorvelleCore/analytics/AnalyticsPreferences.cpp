/*
 * Condenses a configuration into the flat settings a report carries, and converts them to and from
 * JSON. The constructor works on a validated copy, rounds the fractional settings to whole numbers
 * and reduces the slots to counts by kind. One member list drives both toJson and fromJson, so a
 * field missing from it would be neither written nor read.
 */
#include "analytics/AnalyticsPreferences.h"

#include "analytics/AnalyticsMembers.h"
#include "settings/Configuration.h"

#include <cmath>

namespace corvelle {

using AnalyticsMembers::Key;

namespace {

// Generic in self, which is const when writing and mutable when reading. The order here is free,
// since write sorts by key; its array has room for 16 members and this list uses 14.
constexpr auto members = [](auto& self, auto&& visit) {
    visit(Key("wheelStyle", "wheel_style"), self.wheelStyle);
    visit(Key("appearance"), self.appearance);
    visit(Key("liquidGlass", "liquid_glass"), self.liquidGlass);
    visit(Key("glassOpacityPercent", "glass_opacity_percent"), self.glassOpacityPercent);
    visit(Key("shortcutType", "shortcut_type"), self.shortcutType);
    visit(Key("cancellationMode", "cancellation_mode"), self.cancellationMode);
    visit(Key("activationDelayMs", "activation_delay_ms"), self.activationDelayMs);
    visit(Key("deadZonePt", "dead_zone_pt"), self.deadZonePt);
    visit(Key("hideFrontmost", "hide_frontmost"), self.hideFrontmost);
    visit(Key("enabled"), self.enabled);
    visit(Key("applicationSlots", "application_slots"), self.applicationSlots);
    visit(Key("folderSlots", "folder_slots"), self.folderSlots);
    visit(Key("websiteSlots", "website_slots"), self.websiteSlots);
    visit(Key("loginState", "login_state"), self.loginState);
};

// Halves away from zero; the configuration is validated first, so the value is finite and small.
std::int64_t rounded(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

} // namespace

AnalyticsPreferences::AnalyticsPreferences(const Configuration& configuration, const QString& loginState_)
    : loginState(loginState_) {
    const Configuration config = configuration.validated();
    wheelStyle = config.wheelStyle.rawValue();
    appearance = config.appearance.rawValue();
    liquidGlass = config.liquidGlassEnabled;
    // Rounded to tens before scaling back: 0.87 gives 8.7, then 9, then 90.
    glassOpacityPercent = rounded(config.glassOpacity * 100 / 10) * 10;
    // A custom shortcut wins over the preset, and only whether it has a key is kept, not which
    // one.
    if (!config.customShortcut) {
        shortcutType = config.shortcut.rawValue();
    } else if (config.customShortcut->key) {
        shortcutType = QStringLiteral("custom_key");
    } else {
        shortcutType = QStringLiteral("custom_modifiers");
    }
    cancellationMode = config.cancellationMode.rawValue();
    // A delay of 0.25 becomes 250.
    activationDelayMs = rounded(config.activationDelay * 1000);
    deadZonePt = rounded(config.deadZone);
    hideFrontmost = config.hideFrontmost;
    enabled = config.enabled;
    for (const std::optional<LaunchItem>& slot : config.slots) {
        if (!slot) {
            continue;
        }
        // There is no default case, so a kind without a case here would be counted nowhere.
        switch (LaunchItem::Kind::Value(slot->kind)) {
        case LaunchItem::Kind::application:
            ++applicationSlots;
            break;
        case LaunchItem::Kind::folder:
            ++folderSlots;
            break;
        case LaunchItem::Kind::website:
            ++websiteSlots;
            break;
        }
    }
}

void AnalyticsPreferences::toJson(Json::Writer& out, AnalyticsKeyForm form) const {
    AnalyticsMembers::write(*this, out, form, members);
}

AnalyticsPreferences AnalyticsPreferences::fromJson(const Json::Value& value, AnalyticsKeyForm form) {
    return AnalyticsMembers::read<AnalyticsPreferences>(value, "preferences", form, members);
}

} // namespace corvelle
