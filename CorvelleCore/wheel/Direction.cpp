#include "wheel/Direction.h"

#include <cmath>
#include <numbers>

namespace corvelle {

std::optional<Direction> Direction::fromRawValue(int raw) {
    if (raw < 0 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<Value>(raw);
}

QString Direction::title() const {
    switch (value_) {
    case north:
        return QStringLiteral("上");
    case northEast:
        return QStringLiteral("右上");
    case east:
        return QStringLiteral("右");
    case southEast:
        return QStringLiteral("右下");
    case south:
        return QStringLiteral("下");
    case southWest:
        return QStringLiteral("左下");
    case west:
        return QStringLiteral("左");
    case northWest:
        return QStringLiteral("左上");
    }
    Q_UNREACHABLE();
}

QString Direction::arrow() const {
    switch (value_) {
    case north:
        return QStringLiteral("↑");
    case northEast:
        return QStringLiteral("↗");
    case east:
        return QStringLiteral("→");
    case southEast:
        return QStringLiteral("↘");
    case south:
        return QStringLiteral("↓");
    case southWest:
        return QStringLiteral("↙");
    case west:
        return QStringLiteral("←");
    case northWest:
        return QStringLiteral("↖");
    }
    Q_UNREACHABLE();
}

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
