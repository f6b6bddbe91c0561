#include "analytics/AnalyticsService.h"

namespace corvelle {

std::unique_ptr<AnalyticsService> AnalyticsService::make(const Options& options) {
    return std::make_unique<DisabledAnalyticsService>(options);
}

DisabledAnalyticsService::DisabledAnalyticsService(Options options, QObject* parent)
    : AnalyticsService(parent), options_(std::move(options)) {}

void DisabledAnalyticsService::start(const Configuration&) {}

void DisabledAnalyticsService::preferencesChanged(const Configuration&) {}

void DisabledAnalyticsService::record(AnalyticsAction, const Configuration&) {}

void DisabledAnalyticsService::record(AnalyticsAction, const Configuration&, const std::optional<QUuid>&) {}

std::optional<QUuid> DisabledAnalyticsService::consentToken() const {
    return std::nullopt;
}

bool DisabledAnalyticsService::clear() {
    // There is no consent, no report and no file to erase.
    return true;
}

bool DisabledAnalyticsService::persist() {
    return false;
}

bool DisabledAnalyticsService::sharingEnabled() const {
    return false;
}

bool DisabledAnalyticsService::writable() const {
    return false;
}

} // namespace corvelle
