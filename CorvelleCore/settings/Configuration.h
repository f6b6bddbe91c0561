#pragma once

#include "foundation/JsonForward.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "keys/CancellationMode.h"
#include "keys/KeyChord.h"
#include "keys/KeyInput.h"
#include "keys/Shortcut.h"
#include "look/AppearanceMode.h"
#include "settings/ApplicationShortcut.h"
#include "settings/LaunchItem.h"
#include "wheel/WheelStyle.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace corvelle {

// The whole of the user's settings and the root of the settings document.
struct Configuration {
    static constexpr int currentSchemaVersion = 3;
    static constexpr std::size_t slotCount = 8;
    static constexpr double defaultActivationDelay = 0.18;
    static constexpr double defaultDeadZone = 36;
    static constexpr double defaultGlassOpacity = 0.8;

    int schemaVersion = currentSchemaVersion;
    std::vector<std::optional<LaunchItem>> slots = std::vector<std::optional<LaunchItem>>(slotCount);
    std::vector<ApplicationShortcut> applicationShortcuts;
    Shortcut shortcut = Shortcut::controlOptionCommandSpace;
    std::optional<KeyChord> customShortcut;
    bool activationShortcutEnabled = true;
    HyperKeyConfiguration hyperKey;
    bool hasCompletedOnboarding = false;
    CancellationMode cancellationMode = CancellationMode::key;
    KeyInput cancelKey = KeyInput::period();
    double activationDelay = defaultActivationDelay;
    double deadZone = defaultDeadZone;
    bool hideFrontmost = true;
    AppearanceMode appearance = AppearanceMode::system;
    WheelStyle wheelStyle = WheelStyle::compass;
    bool liquidGlassEnabled = true;
    double glassOpacity = defaultGlassOpacity;
    bool enabled = true;

    bool operator==(const Configuration&) const = default;

    // The repaired copy that every writer stores; applying it to its own result changes nothing.
    Configuration validated() const;

    // The ordinary chord that calls the wheel, none while that chord is switched off.
    std::optional<KeyChord> activationShortcut() const;
    // The custom chord when there is one, else the preset's, whatever the switch says.
    KeyChord selectedActivationShortcut() const;
    // Short name of the input that currently calls the wheel.
    QString activationLabel() const;

    using ApplicationName = std::function<QString(const LaunchItem&)>;

    // Conflict checks for a chord about to be given to the entry `excluding`: none when it may be used,
    // otherwise the message for the user. Other entries are searched in list order.
    std::optional<QString> applicationShortcutIssue(const KeyChord& chord, const QUuid& excluding,
                                                    const ApplicationName& applicationName) const;
    std::optional<QString> hyperApplicationShortcutReservedIssue(const KeyChord& chord) const;
    std::optional<QString> hyperApplicationShortcutIssue(const KeyChord& chord, const QUuid& excluding,
                                                         const ApplicationName& applicationName) const;

    // Every member is written as is except a missing custom chord; writers pass validated() so numbers are
    // finite.
    void toJson(Json::Writer& out) const;
    // Lenient about missing or null members, strict about present ones; throws DecodingError and never yields
    // a partial result. Legacy application shortcuts are migrated at the end.
    static Configuration fromJson(const Json::Value& value);

private:
    void migrateLegacyApplicationShortcuts();
};

} // namespace corvelle
