#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The pages of the first-run guide, compared by raw value.
struct FirstRunStep : Enumeration<FirstRunStep> {
    enum Value : std::uint8_t { style, keyboard, permission };
    static constexpr std::array<TitledEnumerationCase<Value, int>, 3> table{{
        {style, 0, u"轮盘样式"},
        {keyboard, 1, u"呼出按键"},
        {permission, 2, u"授权与完成"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
