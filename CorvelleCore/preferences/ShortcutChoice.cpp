/*
 * Translates between the stored activation chord and the tags of a picker. items() lists the tags,
 * tag() finds the one that fits a configuration and the sheet's own flag, and choosing() goes the
 * other way, returning the new configuration together with the new flag.
 */
#include "preferences/ShortcutChoice.h"

namespace corvelle::ShortcutChoice {

QString none() {
    return QStringLiteral("none");
}

QString custom() {
    return QStringLiteral("custom");
}

QList<Item> items(const KeyLabeler& labeler) {
    QList<Item> result{{none(), QStringLiteral("不设置"), QStringLiteral("不设置")}};
    for (const Shortcut preset : Shortcut::allCases()) {
        result.append({preset.rawValue(), preset.chord().displaySymbols(labeler), preset.title()});
    }
    result.append({custom(), QStringLiteral("自定义…"), QStringLiteral("自定义…")});
    return result;
}

QString tag(const Configuration& configuration, bool customizeShortcut) {
    // The switch is tested first, so a stored custom chord still shows as "none" while the chord
    // is off.
    if (!configuration.activationShortcutEnabled) {
        return none();
    }
    if (customizeShortcut || configuration.customShortcut) {
        return custom();
    }
    return configuration.shortcut.rawValue();
}

Choice choosing(const Configuration& configuration, const QString& tag) {
    Configuration updated = configuration;
    updated.activationShortcutEnabled = tag != none();
    // A tag that is no preset's raw value leaves the preset and the custom chord as they were, so
    // picking "custom" after "none" brings a recorded chord back.
    if (const std::optional<Shortcut> preset = Shortcut::fromRawValue(tag)) {
        updated.shortcut = *preset;
        updated.customShortcut.reset();
    }
    return {updated.validated(), tag == custom()};
}

bool showsRecorder(const Configuration& configuration, bool customizeShortcut) {
    return configuration.activationShortcutEnabled && (customizeShortcut || configuration.customShortcut);
}

} // namespace corvelle::ShortcutChoice
