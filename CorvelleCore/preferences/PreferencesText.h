#pragma once

#include "keys/KeyLabels.h"
#include "settings/Configuration.h"
#include "wheel/Direction.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvelle {

// The texts and small rules of the preferences sheet, from the configuration and whether the hyper key runs.
// Stored keys are named through `labeler`, as the keyboard layout in use types them.
namespace PreferencesText {

// How the wheel is used once called.
QString activationInstruction(const Configuration& configuration, bool hyperKeyIsActive);
// The activation row's summary: the input that calls the wheel and how, or that there is none.
QString activationSummary(const Configuration& configuration, bool hyperKeyIsActive,
                          const KeyLabeler& labeler);
QString cancellationSummary(const Configuration& configuration);
// How many applications have a chord of their own.
QString applicationShortcutSummary(const Configuration& configuration);

// The ordinary chord's card: the introduction, and the warning shown while the chord is switched off.
QString ordinaryShortcutIntroduction(bool hyperKeyIsActive);
std::optional<QString> ordinaryShortcutWarning(const Configuration& configuration, bool hyperKeyIsActive);
// The chord picker's tooltip: the chord in force in words, or an invitation while there is none.
QString chordPickerToolTip(const Configuration& configuration, const KeyLabeler& labeler);
// The custom-chord recorder's idle title and its tooltip (none: the recorder's own).
QString customRecorderTitle(const Configuration& configuration, const KeyLabeler& labeler);
std::optional<QString> customRecorderToolTip(const Configuration& configuration, const KeyLabeler& labeler);
// The chord may not use the key that closes the wheel while that key is in use.
std::optional<std::uint16_t> chordForbiddenKeyCode(const Configuration& configuration);

// The glass opacity in whole percent, half-way values rounded away from zero: 0.625 reads "63%".
QString opacityText(double opacity);
// Where a slot's icon sits in the miniature, from its centre, in points with y growing downwards.
QPointF miniatureIconOffset(Direction direction);

// The activation delay in seconds with two decimals: "0.18 秒".
QString activationDelayText(double seconds);
// The cancel key may not be the key of the ordinary chord that calls the wheel.
std::optional<std::uint16_t> cancelKeyForbiddenKeyCode(const Configuration& configuration);

} // namespace PreferencesText
} // namespace corvelle
