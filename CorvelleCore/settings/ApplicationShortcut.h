#pragma once

#include "foundation/JsonForward.h"
#include "keys/KeyChord.h"
#include "settings/LaunchItem.h"

#include <QUuid>

#include <optional>

namespace corvelle {

struct Configuration;

// One application reached without the wheel: an ordinary global chord, a chord held with the hyper key, both
// or neither.
struct ApplicationShortcut {
    QUuid id;
    LaunchItem application;
    std::optional<KeyChord> shortcut;
    std::optional<KeyChord> hyperShortcut;

    explicit ApplicationShortcut(LaunchItem application, std::optional<KeyChord> shortcut = std::nullopt,
                                 std::optional<KeyChord> hyperShortcut = std::nullopt);
    ApplicationShortcut(QUuid id, LaunchItem application, std::optional<KeyChord> shortcut = std::nullopt,
                        std::optional<KeyChord> hyperShortcut = std::nullopt);

    // Set only for an entry read from an element that predates hyper chords; the settings reader consumes it.
    bool needsHyperMigration() const { return needsHyperMigration_; }

    bool operator==(const ApplicationShortcut&) const = default;

    void toJson(Json::Writer& out) const;
    static ApplicationShortcut fromJson(const Json::Value& value);

private:
    friend struct Configuration;
    bool needsHyperMigration_ = false;
};

} // namespace corvelle
