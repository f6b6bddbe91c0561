#pragma once

#include "foundation/JsonForward.h"

#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvelle {

// One entry of a keyboard's user key mapping: HID usages with the page in the upper 32 bits.
struct HIDKeyMapping {
    std::uint64_t source = 0;
    std::uint64_t destination = 0;

    static constexpr std::uint64_t capsLockUsage = 0x700000039;
    static constexpr std::uint64_t f18Usage = 0x70000006D;
    static constexpr HIDKeyMapping capsToF18() { return {capsLockUsage, f18Usage}; }

    bool isIdentity() const { return source == destination; }

    bool operator==(const HIDKeyMapping&) const = default;

    // The keyboard's mapping with Caps Lock turned into F18, or none when another entry claims either key.
    static std::optional<std::vector<HIDKeyMapping>>
    addingCapsLock(const std::vector<HIDKeyMapping>& mappings);

    // The mapping to put back: the saved one when nobody else changed the keyboard meanwhile, otherwise the
    // present one without our entry, so that changes others made survive.
    static std::vector<HIDKeyMapping> removingOwnedCapsLock(const std::vector<HIDKeyMapping>& present,
                                                            const std::vector<HIDKeyMapping>& saved);

    // The keyboard property: a list of dictionaries with exactly the source and destination keys. An absent
    // (invalid) property reads as the empty list; any other shape is none.
    static std::optional<std::vector<HIDKeyMapping>> fromUserKeyMapping(const QVariant& property);
    static QVariant toUserKeyMapping(const std::vector<HIDKeyMapping>& mappings);

    void toJson(Json::Writer& out) const;
    static HIDKeyMapping fromJson(const Json::Value& value);
};

} // namespace corvelle
