#include "settings/ApplicationShortcut.h"

#include "foundation/Json.h"
#include "foundation/UuidText.h"

namespace corvelle {

ApplicationShortcut::ApplicationShortcut(LaunchItem application, std::optional<KeyChord> shortcut,
                                         std::optional<KeyChord> hyperShortcut)
    : ApplicationShortcut(QUuid::createUuid(), std::move(application), std::move(shortcut),
                          std::move(hyperShortcut)) {}

ApplicationShortcut::ApplicationShortcut(QUuid id, LaunchItem application, std::optional<KeyChord> shortcut,
                                         std::optional<KeyChord> hyperShortcut)
    : id(id), application(std::move(application)), shortcut(std::move(shortcut)),
      hyperShortcut(std::move(hyperShortcut)) {}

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
