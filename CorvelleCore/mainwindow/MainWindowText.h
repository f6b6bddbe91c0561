#pragma once

#include "keys/KeyLabels.h"
#include "settings/Configuration.h"

#include <QString>

namespace corvelle {

// What the main window's bars read besides the configuration: the store's and the hyper-key controller's
// state at this moment.
struct ActivationStatus {
    // Registering the activation chord as a global hot key failed.
    bool hasShortcutIssue = false;
    bool hyperKeyIsActive = false;
    bool hyperKeyNeedsPermission = false;
    // The hyper-key controller's status sentence.
    QString hyperKeyStatus;
    // The name of the input that calls the wheel, as the store gives it.
    QString activationLabel;
};

// The run/pause control's label: its text, and whether its dot is in the accent colour (else in the
// secondary-text colour).
struct RunPauseLabel {
    QString text;
    bool accentDot = false;
    bool operator==(const RunPauseLabel&) const = default;
};

// The texts of the main window's toolbar and footer.
namespace MainWindowText {

// The status line: how the wheel is called right now, or why it cannot be. Stored keys are named through
// `labeler`, as the keyboard layout in use types them.
QString activationHint(const Configuration& configuration, const ActivationStatus& status,
                       const KeyLabeler& labeler);
// The status line's tooltip: the hyper-key controller's status while the hyper key is switched on, else
// empty.
QString statusToolTip(const Configuration& configuration, const ActivationStatus& status);
RunPauseLabel runPauseLabel(const Configuration& configuration, const ActivationStatus& status);

} // namespace MainWindowText
} // namespace corvelle
