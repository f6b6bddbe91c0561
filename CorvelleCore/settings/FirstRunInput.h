#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// How the first-run guide lets the wheel be called: the hyper key or an ordinary chord.
struct FirstRunInput : Enumeration<FirstRunInput> {
    enum Value : std::uint8_t { superKey, standardShortcut };
    static constexpr std::array<EnumerationCase<Value>, 2> table{{
        {superKey, u"superKey"},
        {standardShortcut, u"standardShortcut"},
    }};

    using Enumeration::Enumeration;
};

} // namespace corvelle
