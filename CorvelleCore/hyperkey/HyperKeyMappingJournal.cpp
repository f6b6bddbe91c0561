#include "hyperkey/HyperKeyMappingJournal.h"

#include "foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace corvelle {

QJsonObject HyperKeyMappingJournal::Entry::toJson() const {
    QJsonObject object{{QStringLiteral("serviceID"), static_cast<qint64>(serviceID)}};
    if (originalMappings) {
        QJsonArray mappings;
        for (const HIDKeyMapping& mapping : *originalMappings) {
            mappings.append(mapping.toJson());
        }
        object.insert(QStringLiteral("originalMappings"), mappings);
    }
    return object;
}

HyperKeyMappingJournal::Entry HyperKeyMappingJournal::Entry::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"entry");
    Entry entry;
    entry.serviceID = Json::required(object, u"serviceID", Json::toInteger<std::uint64_t>);
    entry.originalMappings =
        Json::optional(object, u"originalMappings", [](const QJsonValue& member, QStringView context) {
            std::vector<HIDKeyMapping> mappings;
            for (const QJsonValue& element : Json::toArray(member, context)) {
                mappings.push_back(HIDKeyMapping::fromJson(element));
            }
            return mappings;
        });
    return entry;
}

const HyperKeyMappingJournal::Entry* HyperKeyMappingJournal::entry(std::uint64_t serviceID) const {
    const auto found = std::ranges::find(entries, serviceID, &Entry::serviceID);
    return found == entries.end() ? nullptr : &*found;
}

QJsonObject HyperKeyMappingJournal::toJson() const {
    QJsonArray list;
    for (const Entry& e : entries) {
        list.append(e.toJson());
    }
    return {{QStringLiteral("parent"), parent},
            {QStringLiteral("heartbeat"), heartbeat},
            {QStringLiteral("entries"), list}};
}

HyperKeyMappingJournal HyperKeyMappingJournal::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"journal");
    HyperKeyMappingJournal journal;
    journal.parent = Json::required(object, u"parent", Json::toInteger<std::int32_t>);
    journal.heartbeat = Json::required(object, u"heartbeat", Json::toDouble);
    for (const QJsonValue& element : Json::required(object, u"entries", Json::toArray)) {
        journal.entries.push_back(Entry::fromJson(element));
    }
    return journal;
}

QByteArray HyperKeyMappingJournal::encoded() const {
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

HyperKeyMappingJournal HyperKeyMappingJournal::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes));
}

} // namespace corvelle
