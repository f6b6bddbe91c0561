#pragma once

#include "keys/KeyLabels.h"
#include "settings/Configuration.h"

#include <QList>
#include <QString>

namespace corvelle {

// The ordinary activation chord as one choice of the preferences sheet's picker: no chord, one of the
// presets, or a custom chord. The choice "custom" is also held by the sheet itself (`customizeShortcut`)
// from the moment it is picked until a preset is, so the recorder can be shown before a chord is recorded.
namespace ShortcutChoice {

struct Item {
    // "none", a preset's raw value or "custom".
    QString tag;
    QString text;
    QString accessibilityLabel;
    bool operator==(const Item&) const = default;
};

// The picker's entries in menu order: "不设置", the presets by their symbols with the key named as the
// layout in use types it, "自定义…".
QList<Item> items(const KeyLabeler& labeler);

QString none();
QString custom();

// The tag the picker shows.
QString tag(const Configuration& configuration, bool customizeShortcut);

struct Choice {
    // Validated; what the picker stores.
    Configuration configuration;
    bool customizeShortcut = false;
};

// What choosing `tag` stores: the chord switched on unless "none", a preset replacing the custom chord.
Choice choosing(const Configuration& configuration, const QString& tag);

// The custom chord's recorder is shown while the chord is on and either "custom" was picked or a custom
// chord is stored.
bool showsRecorder(const Configuration& configuration, bool customizeShortcut);

} // namespace ShortcutChoice
} // namespace corvelle
