#pragma once

#include "wheel/Direction.h"

#include <optional>

namespace corvelle {

// What the wheel shows: the highlighted direction and whether this is a layout preview. The controller writes
// it; whoever draws the wheel observes it.
struct WheelState {
    std::optional<Direction> selected;
    bool preview = false;

    bool operator==(const WheelState&) const = default;
};

} // namespace corvelle
