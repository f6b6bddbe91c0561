/*
 * Builds shortcut entries and carries them to and from JSON. fromJson() parses the id itself,
 * leaves the application and both chords to their own readers, and then notes whether the hyper
 * chord member was absent, which the settings reader acts on later.
 */
#include "settings/ApplicationShortcut.h"

#include "foundation/Json.h"
#include "foundation/UuidText.h"

namespace corvelle {

// Gives the entry a fresh random id. Where an id has to survive, as in fromJson(), the constructor
// below takes it.
ApplicationShortcut::ApplicationShortcut(LaunchItem item, std::optional<KeyChord> chord,
                                         std::optional<KeyChord> hyperChord)
    : ApplicationShortcut(QUuid::createUuid(), std::move(item), std::move(chord), std::move(hyperChord)) {}

ApplicationShortcut::ApplicationShortcut(QUuid identifier, LaunchItem item, std::optional<KeyChord> chord,
                                         std::optional<KeyChord> hyperChord)
    : id(identifier), application(std::move(item)), shortcut(std::move(chord)),
      hyperShortcut(std::move(hyperChord)) {}

void ApplicationShortcut::toJson(Json::Writer& out) const {
    out.beginObject();
    application.toJson(out.key("application"));
    // Always written, null included: its absence marks an entry that still needs the migration.
    if (hyperShortcut) {
        hyperShortcut->toJson(out.key("hyperShortcut"));
    } else {
        out.key("hyperShortcut").null();
    }
    out.key("id").string(UuidText::upper(id));
    if (shortcut) {
        shortcut->toJson(out.key("shortcut"));
    }
    out.endObject();
}

ApplicationShortcut ApplicationShortcut::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "applicationShortcut");
    const QString idText = Json::required(object, "id", Json::toString);
    const std::optional<QUuid> id = UuidText::parse(idText);
    // The dereference below relies on fail() not returning.
    if (!id) {
        Json::fail("id", "expected a UUID");
    }
    ApplicationShortcut entry(*id, Json::required(object, "application", LaunchItem::fromJson),
                              Json::optional(object, "shortcut", KeyChord::fromJson),
                              Json::optional(object, "hyperShortcut", KeyChord::fromJson));
    // Presence has to be asked for separately, because an absent member and an explicit null both
    // leave the hyper chord empty. Only the absent one marks an old entry.
    entry.needsHyperMigration_ = !Json::find(object, "hyperShortcut");
    return entry;
}

} // namespace corvelle
