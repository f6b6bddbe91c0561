#include "settings/ApplicationShortcut.h"

#include "foundation/Json.h"
#include "foundation/UuidText.h"

namespace corvelle {

ApplicationShortcut::ApplicationShortcut(LaunchItem item, std::optional<KeyChord> chord,
                                         std::optional<KeyChord> hyperChord)
    : ApplicationShortcut(QUuid::createUuid(), std::move(item), std::move(chord), std::move(hyperChord)) {}

ApplicationShortcut::ApplicationShortcut(QUuid identifier, LaunchItem item, std::optional<KeyChord> chord,
                                         std::optional<KeyChord> hyperChord)
    : id(identifier), application(std::move(item)), shortcut(std::move(chord)),
      hyperShortcut(std::move(hyperChord)) {}

QJsonObject ApplicationShortcut::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), UuidText::upper(id)},
        {QStringLiteral("application"), application.toJson()},
        // Always written, null included: its absence marks an entry that still needs the migration.
        {QStringLiteral("hyperShortcut"), hyperShortcut ? QJsonValue(hyperShortcut->toJson()) : QJsonValue()},
    };
    if (shortcut) {
        object.insert(QStringLiteral("shortcut"), shortcut->toJson());
    }
    return object;
}

ApplicationShortcut ApplicationShortcut::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"applicationShortcut");
    const QString idText = Json::required(object, u"id", Json::toString);
    const std::optional<QUuid> id = UuidText::parse(idText);
    if (!id) {
        Json::fail(u"id", u"expected a UUID");
    }
    auto readChord = [](const QJsonValue& v, QStringView) { return KeyChord::fromJson(v); };
    ApplicationShortcut entry(
        *id,
        Json::required(object, u"application",
                       [](const QJsonValue& v, QStringView) { return LaunchItem::fromJson(v); }),
        Json::optional(object, u"shortcut", readChord), Json::optional(object, u"hyperShortcut", readChord));
    entry.needsHyperMigration_ = !object.contains(QStringLiteral("hyperShortcut"));
    return entry;
}

} // namespace corvelle
