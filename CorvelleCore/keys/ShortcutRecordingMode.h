#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// Whether a recorder runs, and whether it records the hyper chord of an application shortcut, during which
// the hyper key keeps running as part of the chord.
struct ShortcutRecordingMode : Enumeration<ShortcutRecordingMode> {
    enum Value : std::uint8_t { none, standard, application };

    using Enumeration::Enumeration;

    constexpr bool isRecording() const { return *this != none; }
};

} // namespace corvelle
