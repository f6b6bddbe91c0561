/*
 * Computes the key mapping that turns Caps Lock into F18 and the one that undoes it, and converts
 * mappings to and from the property's variant form and JSON. addingCapsLock derives the list to
 * install from the present one; removingOwnedCapsLock later needs both the list then present and
 * the one saved before the change. These functions only transform the lists they are given, so
 * reading and writing the keyboard is left to the caller.
 */
#include "hyperkey/HIDKeyMapping.h"

#include "foundation/Json.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace corvelle {

namespace {

const QString sourceKey = QStringLiteral("HIDKeyboardModifierMappingSrc");
const QString destinationKey = QStringLiteral("HIDKeyboardModifierMappingDst");

// Such an entry changes nothing on the keyboard, but addingCapsLock drops it, so the removal has
// to allow for its absence.
bool isCapsLockIdentity(const HIDKeyMapping& mapping) {
    return mapping.isIdentity() && mapping.source == HIDKeyMapping::capsLockUsage;
}

// Reads integer variants only and refuses negative ones, which would otherwise turn into huge
// usages. Strings, doubles and booleans give no value even though QVariant could convert them.
std::optional<std::uint64_t> usage(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong number = value.toLongLong();
        if (number < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(number);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return static_cast<std::uint64_t>(value.toULongLong());
    default:
        return std::nullopt;
    }
}

} // namespace

// For example, [Caps Lock to Caps Lock, A to B] becomes [A to B, Caps Lock to F18]. A list that
// already holds our entry counts as a conflict too, so applying this twice gives no value.
std::optional<std::vector<HIDKeyMapping>>
HIDKeyMapping::addingCapsLock(const std::vector<HIDKeyMapping>& mappings) {
    // Identity entries are exempt because they remap nothing; an F18 identity therefore passes and
    // is kept.
    const bool conflict = std::ranges::any_of(mappings, [](const HIDKeyMapping& mapping) {
        return !mapping.isIdentity() && (mapping.source == capsLockUsage || mapping.source == f18Usage ||
                                         mapping.destination == f18Usage);
    });
    if (conflict) {
        return std::nullopt;
    }
    std::vector<HIDKeyMapping> result;
    // After the conflict check only identity entries can still have Caps Lock as source; dropping
    // them leaves our entry as the only one for that key.
    std::ranges::copy_if(mappings, std::back_inserter(result),
                         [](const HIDKeyMapping& mapping) { return mapping.source != capsLockUsage; });
    result.push_back(capsToF18());
    return result;
}

std::vector<HIDKeyMapping> HIDKeyMapping::removingOwnedCapsLock(const std::vector<HIDKeyMapping>& present,
                                                                const std::vector<HIDKeyMapping>& saved) {
    // Without our exact entry there is nothing of ours to undo, so the present list stands even if
    // it differs from the saved one.
    if (std::ranges::find(present, capsToF18()) == present.end()) {
        return present;
    }
    std::vector<HIDKeyMapping> rest;
    std::ranges::copy_if(present, std::back_inserter(rest),
                         [](const HIDKeyMapping& mapping) { return mapping != capsToF18(); });
    // The saved list is compared without its Caps Lock identity, since installing removed it. With
    // saved [Caps Lock to Caps Lock, A to B] and present [A to B, Caps Lock to F18], both sides
    // reduce to [A to B] and the saved list comes back whole. The comparison depends on order, so
    // a reordered list counts as changed.
    std::vector<HIDKeyMapping> savedRest;
    std::ranges::copy_if(saved, std::back_inserter(savedRest),
                         [](const HIDKeyMapping& mapping) { return !isCapsLockIdentity(mapping); });
    if (rest == savedRest) {
        return saved;
    }
    const bool restClaimsCapsLock = std::ranges::any_of(
        rest, [](const HIDKeyMapping& mapping) { return mapping.source == capsLockUsage; });
    // The list was changed by others. The saved identity returns only if no remaining entry maps
    // Caps Lock, which would otherwise end up with two entries.
    if (!restClaimsCapsLock) {
        std::ranges::copy_if(saved, std::back_inserter(rest), isCapsLockIdentity);
    }
    return rest;
}

std::optional<std::vector<HIDKeyMapping>> HIDKeyMapping::fromUserKeyMapping(const QVariant& property) {
    if (!property.isValid()) {
        return std::vector<HIDKeyMapping>{};
    }
    if (property.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    std::vector<HIDKeyMapping> result;
    for (const QVariant& element : property.toList()) {
        // One malformed element refuses the whole property, so a partial list is never mistaken
        // for the complete mapping.
        if (element.typeId() != QMetaType::QVariantMap) {
            return std::nullopt;
        }
        const QVariantMap dictionary = element.toMap();
        // An extra key is refused as well, because toUserKeyMapping writes only these two and
        // would lose it.
        if (dictionary.size() != 2 || !dictionary.contains(sourceKey) ||
            !dictionary.contains(destinationKey)) {
            return std::nullopt;
        }
        const std::optional<std::uint64_t> source = usage(dictionary.value(sourceKey));
        const std::optional<std::uint64_t> destination = usage(dictionary.value(destinationKey));
        if (!source || !destination) {
            return std::nullopt;
        }
        result.push_back({*source, *destination});
    }
    return result;
}

QVariant HIDKeyMapping::toUserKeyMapping(const std::vector<HIDKeyMapping>& mappings) {
    QVariantList list;
    for (const HIDKeyMapping& mapping : mappings) {
        // Unsigned 64-bit values are among the types usage reads, so a written list reads back
        // equal.
        list.append(QVariantMap{{sourceKey, QVariant::fromValue<qulonglong>(mapping.source)},
                                {destinationKey, QVariant::fromValue<qulonglong>(mapping.destination)}});
    }
    return list;
}

void HIDKeyMapping::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("destination").integer(destination);
    out.key("source").integer(source);
    out.endObject();
}

HIDKeyMapping HIDKeyMapping::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "mapping");
    return {Json::required(object, "source", Json::toInteger<std::uint64_t>),
            Json::required(object, "destination", Json::toInteger<std::uint64_t>)};
}

} // namespace corvelle
