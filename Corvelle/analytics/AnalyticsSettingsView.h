#pragma once

#include "kit/SettingsFormSection.h"
#include "settings/Configuration.h"

namespace corvelle {

class AnalyticsService;

// The form section "隐私与使用统计" of the usage-analytics consent, for a snapshot of the configuration.
// This build records nothing, so the section shows its header alone.
class AnalyticsSettingsView : public SettingsFormSection {
    Q_OBJECT

public:
    AnalyticsSettingsView(AnalyticsService& analytics, Configuration configuration,
                          QWidget* parent = nullptr);

    AnalyticsService& analytics() const { return analytics_; }
    const Configuration& configuration() const { return configuration_; }

private:
    AnalyticsService& analytics_;
    Configuration configuration_;
};

} // namespace corvelle
