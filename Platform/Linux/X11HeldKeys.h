#pragma once

#include <bitset>

namespace corvelle {

// The keycodes that this process holds down through XTest: they are no key the user holds, so the input state
// leaves them out.
using X11HeldKeys = std::bitset<256>;

} // namespace corvelle
