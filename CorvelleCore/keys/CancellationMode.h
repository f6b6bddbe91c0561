#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// How a shown wheel is cancelled: by the configured cancel key, or by the arrow opposite the selection.
struct CancellationMode : Enumeration<CancellationMode> {
    enum Value : std::uint8_t { key, oppositeDirection };
    static constexpr std::array<EnumerationCase<Value>, 2> table{{
        {key, u"key"},
        {oppositeDirection, u"oppositeDirection"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
