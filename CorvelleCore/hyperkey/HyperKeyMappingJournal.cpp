/*
 * Stores and restores the record of changed keyboards as JSON. encoded and decode handle the
 * file's bytes and delegate to toJson and fromJson, which in turn hand each keyboard to Entry and
 * each mapping to HIDKeyMapping. Optional members are left out when they have no value, and
 * reading turns their absence back into no value, so the distinction survives the file.
 */
#include "hyperkey/HyperKeyMappingJournal.h"

#include "foundation/Json.h"

#include <algorithm>

namespace corvelle {

void HyperKeyMappingJournal::Entry::toJson(Json::Writer& out) const {
    out.beginObject();
    // An empty list is still written, as an empty array. It means the keyboard had no mappings
    // before the change, whereas a missing member means there is nothing to put back.
    if (originalMappings) {
        out.key("originalMappings").beginArray();
        for (const HIDKeyMapping& mapping : *originalMappings) {
            mapping.toJson(out);
        }
        out.endArray();
    }
    out.key("serviceID").integer(serviceID);
    out.endObject();
}

HyperKeyMappingJournal::Entry HyperKeyMappingJournal::Entry::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "entry");
    Entry entry;
    entry.serviceID = Json::required(object, "serviceID", Json::toInteger<std::uint64_t>);
    // The lambda runs for a member that is present, so an empty array yields an empty list rather
    // than none.
    entry.originalMappings =
        Json::optional(object, "originalMappings", [](const Json::Value& member, std::string_view context) {
            std::vector<HIDKeyMapping> mappings;
            for (const Json::Value& element : Json::toArray(member, context)) {
                mappings.push_back(HIDKeyMapping::fromJson(element));
            }
            return mappings;
        });
    return entry;
}

// Gives the first entry with this identifier, or null when there is none. The pointer leads into
// entries, so adding or removing entries can invalidate it.
const HyperKeyMappingJournal::Entry* HyperKeyMappingJournal::entry(std::uint64_t serviceID) const {
    const auto found = std::ranges::find(entries, serviceID, &Entry::serviceID);
    return found == entries.end() ? nullptr : &*found;
}

void HyperKeyMappingJournal::toJson(Json::Writer& out) const {
    out.beginObject();
    // Boot and start time are written independently; a journal may carry one without the other.
    if (bootID) {
        out.key("bootID").string(*bootID);
    }
    out.key("entries").beginArray();
    for (const Entry& e : entries) {
        e.toJson(out);
    }
    out.endArray();
    out.key("heartbeat").number(heartbeat);
    out.key("parent").integer(parent);
    if (startTime) {
        out.key("startTime").integer(*startTime);
    }
    out.endObject();
}

HyperKeyMappingJournal HyperKeyMappingJournal::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "journal");
    HyperKeyMappingJournal journal;
    // Parent, heartbeat and entries are required, unlike the two identity members further down,
    // which older journals lack.
    journal.parent = Json::required(object, "parent", Json::toInteger<std::int32_t>);
    journal.heartbeat = Json::required(object, "heartbeat", Json::toDouble);
    for (const Json::Value& element : Json::required(object, "entries", Json::toArray)) {
        journal.entries.push_back(Entry::fromJson(element));
    }
    journal.bootID = Json::optional(object, "bootID", Json::toString);
    journal.startTime = Json::optional(object, "startTime", Json::toInteger<std::uint64_t>);
    return journal;
}

QByteArray HyperKeyMappingJournal::encoded() const {
    return Json::encode(*this);
}

HyperKeyMappingJournal HyperKeyMappingJournal::decode(const QByteArray& bytes) {
    // The parsed document is a temporary that lives only until this statement ends, so fromJson
    // has to copy out everything the journal keeps.
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
