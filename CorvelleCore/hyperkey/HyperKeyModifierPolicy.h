#pragma once

#include "hyperkey/HyperKeySource.h"

#include <cstdint>

namespace corvelle::HyperKeyModifierPolicy {

// Pointer events lose the modifier that a right-hand modifier key used as the hyper key produces; the
// device-independent bit stays when its left-hand twin is really held.
std::uint64_t mouseFlags(std::uint64_t hardware, const HyperKeySource& source, bool oppositeModifierDown);

// Keys typed while the hyper key is held get its virtual modifiers, except while a companion chord is being
// recorded.
std::uint64_t keyboardFlags(std::uint64_t physical, bool includesShift, bool recordingCompanion);

} // namespace corvelle::HyperKeyModifierPolicy
