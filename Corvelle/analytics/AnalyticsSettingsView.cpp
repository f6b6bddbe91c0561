#include "analytics/AnalyticsSettingsView.h"

#include "analytics/AnalyticsService.h"

namespace corvelle {

AnalyticsSettingsView::AnalyticsSettingsView(AnalyticsService& analytics, Configuration configuration,
                                             QWidget* parent)
    : SettingsFormSection(QStringLiteral("隐私与使用统计"), parent), analytics_(analytics),
      configuration_(std::move(configuration)) {}

} // namespace corvelle
