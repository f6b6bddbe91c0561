#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// How the hyper key calls the wheel: held alone, or held while Space is tapped once.
struct HyperWheelTrigger : Enumeration<HyperWheelTrigger> {
    enum Value : std::uint8_t { key, keyAndSpace };
    static constexpr std::array<TitledEnumerationCase<Value>, 2> table{{
        {key, u"key", u"超级键"},
        {keyAndSpace, u"keyAndSpace", u"超级键 + 空格"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
