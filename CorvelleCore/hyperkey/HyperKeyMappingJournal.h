#pragma once

#include "foundation/JsonForward.h"
#include "hyperkey/HIDKeyMapping.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle {

// What one running copy changed on the keyboards, kept on disk so that a watchdog or a later copy can put it
// back.
struct HyperKeyMappingJournal {
    struct Entry {
        std::uint64_t serviceID = 0;
        // The keyboard's complete mapping before the change; none means nothing to put back.
        std::optional<std::vector<HIDKeyMapping>> originalMappings;

        bool operator==(const Entry&) const = default;
        void toJson(Json::Writer& out) const;
        static Entry fromJson(const Json::Value& value);
    };

    std::int32_t parent = 0;
    // The owner's uptime when the journal was created or last extended.
    double heartbeat = 0;
    std::vector<Entry> entries;
    // The owner's boot and its start time in clock ticks after boot, so that another process that got the
    // same identifier later is not taken for the owner. Journals of older versions have neither.
    std::optional<QString> bootID = std::nullopt;
    std::optional<std::uint64_t> startTime = std::nullopt;

    const Entry* entry(std::uint64_t serviceID) const;

    bool operator==(const HyperKeyMappingJournal&) const = default;
    void toJson(Json::Writer& out) const;
    static HyperKeyMappingJournal fromJson(const Json::Value& value);

    // The file form: one compact object.
    QByteArray encoded() const;
    static HyperKeyMappingJournal decode(const QByteArray& bytes);
};

} // namespace corvelle
