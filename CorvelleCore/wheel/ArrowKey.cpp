#include "wheel/ArrowKey.h"

namespace corvelle {

std::optional<ArrowKey> ArrowKey::fromKeyCode(std::uint16_t code) {
    switch (code) {
    case 126:
        return up;
    case 125:
        return down;
    case 123:
        return left;
    case 124:
        return right;
    default:
        return std::nullopt;
    }
}

QPointF ArrowKey::unitVector() const {
    switch (value_) {
    case up:
        return {0, 1};
    case down:
        return {0, -1};
    case left:
        return {-1, 0};
    case right:
        return {1, 0};
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
