#include "SimulatedHotKeyCenter.h"

#include <algorithm>

namespace corvelle {

std::optional<HotKeyCenter::HotKeyRef>
SimulatedHotKeyCenter::registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id) {
    const bool taken =
        heldElsewhere_.contains({keyCode, carbonModifiers}) ||
        std::any_of(registrations_.begin(), registrations_.end(), [&](const auto& entry) {
            return entry.second.keyCode == keyCode && entry.second.carbonModifiers == carbonModifiers;
        });
    if (taken) {
        return std::nullopt;
    }
    const HotKeyRef ref = nextRef_++;
    registrations_.emplace(ref, Registration{keyCode, carbonModifiers, id});
    return ref;
}

void SimulatedHotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    ++unregisterCalls_;
    registrations_.erase(ref);
}

void SimulatedHotKeyCenter::holdElsewhere(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    heldElsewhere_.insert({keyCode, carbonModifiers});
}

bool SimulatedHotKeyCenter::press(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    return sendFor(keyCode, carbonModifiers, HotKeyEvent::pressed);
}

bool SimulatedHotKeyCenter::release(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    return sendFor(keyCode, carbonModifiers, HotKeyEvent::released);
}

bool SimulatedHotKeyCenter::sendFor(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                    HotKeyEvent::Kind kind) {
    const auto found = std::find_if(registrations_.begin(), registrations_.end(), [&](const auto& entry) {
        return entry.second.keyCode == keyCode && entry.second.carbonModifiers == carbonModifiers;
    });
    if (found == registrations_.end()) {
        return false;
    }
    deliver(HotKeyEvent{kind, found->second.id});
    return true;
}

std::vector<SimulatedHotKeyCenter::Registration> SimulatedHotKeyCenter::registrations() const {
    std::vector<Registration> result;
    for (const auto& [ref, registration] : registrations_) {
        result.push_back(registration);
    }
    return result;
}

} // namespace corvelle
