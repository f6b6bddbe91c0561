#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace corvelle {

// How the collector identifies itself in its answer to the availability probe.
struct AnalyticsAvailability {
    QString service;
    std::int64_t version = 0;
    bool enabled = false;

    bool operator==(const AnalyticsAvailability&) const = default;

    // The collector of this program, speaking this protocol version and taking reports.
    bool identifiesCollector() const;

    // The three members are required with their exact types; others are ignored. Throws DecodingError.
    static AnalyticsAvailability decode(const QByteArray& bytes);
};

} // namespace corvelle
