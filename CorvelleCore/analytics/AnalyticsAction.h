#pragma once

namespace corvelle {

// What one counted launch did; each raises its own counter of a report.
enum class AnalyticsAction { application, folder, website, hide };

} // namespace corvelle
