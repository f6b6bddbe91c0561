#include "wheel/Direction.h"

#include <cmath>
#include <numbers>

namespace corvelle {

double Direction::angle() const {
    return rawValue() * std::numbers::pi * 0.25 - std::numbers::pi / 2;
}

std::optional<Direction> Direction::resolve(double dx, double dy, double deadZone) {
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Written as "not at least" so that a NaN distance or dead zone gives no direction.
    if (!(distance >= deadZone)) {
        return std::nullopt;
    }
    // Measured from straight up towards the right; std::round takes halves away from zero.
    const double sector = std::round(std::atan2(dx, dy) / (std::numbers::pi / 4));
    const int raw = (static_cast<int>(sector) + 8) % 8;
    return static_cast<Value>(raw);
}

} // namespace corvelle
