#pragma once

#include <cstdint>

namespace corvelle {

// The light or dark colour scheme in effect.
enum class ColorScheme : std::uint8_t { light, dark };

} // namespace corvelle
