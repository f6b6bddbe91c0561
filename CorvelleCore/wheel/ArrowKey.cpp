#include "wheel/ArrowKey.h"

namespace corvelle {

std::optional<ArrowKey> ArrowKey::fromKeyCode(std::uint16_t code) {
    return firstWhere([code](const Row& arrow) { return arrow.keyCode == code; });
}

} // namespace corvelle
