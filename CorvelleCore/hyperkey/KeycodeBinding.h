#pragma once

#include "foundation/JsonForward.h"

#include <cstdint>
#include <vector>

namespace corvelle {

// What an X server's keyboard held for one keycode before the hyper key took it: its keysyms in the core
// keymap's order (every group and level) and the modifier rows it was in, bit n for row n (Lock is bit 1).
struct KeycodeBinding {
    std::uint8_t keycode = 0;
    std::vector<std::uint32_t> keysyms;
    std::uint8_t modifiers = 0;

    bool operator==(const KeycodeBinding&) const = default;

    void toJson(Json::Writer& out) const;
    static KeycodeBinding fromJson(const Json::Value& value);
};

} // namespace corvelle
