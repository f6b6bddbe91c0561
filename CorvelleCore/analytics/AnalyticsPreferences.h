#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>

#include <cstdint>

namespace corvelle {

struct Configuration;

// The user's settings as a report shows them.
struct AnalyticsPreferences {
    QString wheelStyle;
    QString appearance;
    bool liquidGlass = false;
    // A multiple of 10.
    std::int64_t glassOpacityPercent = 0;
    // A preset's name, "custom_key" or "custom_modifiers".
    QString shortcutType;
    QString cancellationMode;
    std::int64_t activationDelayMs = 0;
    std::int64_t deadZonePt = 0;
    bool hideFrontmost = false;
    bool enabled = false;
    std::int64_t applicationSlots = 0;
    std::int64_t folderSlots = 0;
    std::int64_t websiteSlots = 0;
    QString loginState;

    // Only for reading a document.
    AnalyticsPreferences() = default;
    // The snapshot of the validated configuration, with the state of the login item as given.
    AnalyticsPreferences(const Configuration& configuration, const QString& loginState);

    bool operator==(const AnalyticsPreferences&) const = default;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsPreferences fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
