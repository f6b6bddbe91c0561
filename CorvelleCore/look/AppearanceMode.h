#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The look chosen by the user: follow the desktop, or force light or dark.
struct AppearanceMode : Enumeration<AppearanceMode> {
    enum Value : std::uint8_t { system, light, dark };
    static constexpr std::array<TitledEnumerationCase<Value>, 3> table{{
        {system, u"system", u"跟随系统"},
        {light, u"light", u"浅色"},
        {dark, u"dark", u"深色"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
