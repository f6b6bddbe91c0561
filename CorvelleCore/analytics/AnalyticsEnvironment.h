#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "foundation/JsonForward.h"

#include <QString>

#include <cstdint>

namespace corvelle {

// Facts about the program and the machine that a report carries.
struct AnalyticsEnvironment {
    static constexpr std::int64_t fewestScreens = 1;
    static constexpr std::int64_t mostScreens = 3;

    QString appVersion;
    QString appBuild;
    // Major and minor version joined by ".".
    QString osVersion;
    QString architecture;
    // 1 to 3 as made here; a document's value is read unchanged.
    std::int64_t screenCount = fewestScreens;

    // Only for reading a document.
    AnalyticsEnvironment() = default;
    // Keeps the texts and clamps the screen count into 1...3.
    AnalyticsEnvironment(QString appVersion, QString appBuild, QString osVersion, QString architecture,
                         std::int64_t screenCount);

    bool operator==(const AnalyticsEnvironment&) const = default;

    void toJson(Json::Writer& out, AnalyticsKeyForm form) const;
    static AnalyticsEnvironment fromJson(const Json::Value& value, AnalyticsKeyForm form);
};

} // namespace corvelle
