#pragma once

#include "keys/KeyLabels.h"
#include "settings/Configuration.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvelle {

// One numbered step of the usage help.
struct UsageHelpStep {
    int number = 0;
    QString title;
    QString detail;
    bool operator==(const UsageHelpStep&) const = default;
};

// What the usage-help panel says for the keys in use: everything in it that depends on the settings.
struct UsageHelpContent {
    // The current-keys row shows the activation label as a keycap when there is an activation key, else as
    // plain text.
    bool hasActivationKey = false;
    QString activationLabel;
    // Shown while the wheel is paused.
    std::optional<QString> pausedNotice;
    // With an activation key, the three steps; without one, the hint that replaces them.
    std::vector<UsageHelpStep> steps;
    std::optional<QString> noKeyHint;
    // The cancel key's label, in the cancellation card's title row in the key mode only.
    std::optional<QString> cancelKeycap;
    QString cancellationExplanation;
    QString launchBehaviour;
    // The hyper key's double tap, when it is in use and the double tap replays the key.
    std::optional<QString> doubleTapNotice;

    bool operator==(const UsageHelpContent&) const = default;

    // `activationLabel` is the store's name of the input calling the wheel; `usesHyperKey` whether the hyper
    // key calls it now. Stored keys are named through `labeler`.
    static UsageHelpContent make(const Configuration& configuration, const QString& activationLabel,
                                 bool usesHyperKey, const KeyLabeler& labeler);
};

} // namespace corvelle
