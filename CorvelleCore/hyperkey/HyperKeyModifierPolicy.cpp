/*
 * Adjusts event flag words for the hyper key: one function takes bits away from pointer events,
 * the other adds bits to key events. Both depend on their arguments alone, so the caller has to
 * supply the current key state.
 */
#include "hyperkey/HyperKeyModifierPolicy.h"

#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

namespace corvelle::HyperKeyModifierPolicy {

std::uint64_t mouseFlags(std::uint64_t hardware, const HyperKeySource& source, bool oppositeModifierDown) {
    auto strip = [&](std::uint64_t deviceBit, std::uint64_t modifierMask) {
        // The right-hand device bit always goes. With Right Command as source and Left Command
        // also held, only that bit is cleared and the general command bit stays.
        std::uint64_t flags = hardware & ~deviceBit;
        if (!oppositeModifierDown) {
            flags &= ~modifierMask;
        }
        return flags;
    };
    switch (source.code) {
    case KeyCode::rightCommand:
        return strip(EventFlags::rightCommand, EventFlags::command);
    case KeyCode::rightControl:
        return strip(EventFlags::rightControl, EventFlags::control);
    case KeyCode::rightOption:
        return strip(EventFlags::rightOption, EventFlags::option);
    // Sources other than these three, Caps Lock among them, have no bit to strip here.
    default:
        return hardware;
    }
}

std::uint64_t keyboardFlags(std::uint64_t physical, bool includesShift, bool recordingCompanion) {
    if (recordingCompanion) {
        return physical;
    }
    // The bits are only added, so modifiers that are physically held remain set.
    return physical | (includesShift ? EventFlags::hyperModifiers : EventFlags::hyperModifiersWithoutShift);
}

} // namespace corvelle::HyperKeyModifierPolicy
