#pragma once

#include <cstdint>

namespace corvelle {

// Whether a recorder runs, and whether it records the hyper chord of an application shortcut, during which
// the hyper key keeps running as part of the chord.
class ShortcutRecordingMode {
public:
    enum Value : std::uint8_t { none, standard, application };

    constexpr ShortcutRecordingMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    constexpr bool isRecording() const { return value_ != none; }

private:
    Value value_;
};

} // namespace corvelle
