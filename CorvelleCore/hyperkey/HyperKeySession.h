#pragma once

#include "hyperkey/HyperKeyConfiguration.h"
#include "keys/ShortcutModifiers.h"

#include <cstdint>
#include <optional>

namespace corvelle {

// One hold of the hyper key, and the short memory that joins two taps into a double tap. It keeps no clock:
// every call is given the current uptime in seconds.
class HyperKeySession {
public:
    // What to do with a key pressed while the hyper key is held.
    enum class KeyAction : std::uint8_t {
        // The session is not concerned: the key is not held.
        ordinary,
        // A companion key: a hyper application shortcut, or the key with the virtual modifiers added.
        shortcut,
        // An arrow that steers the wheel.
        wheel,
        // Taken by the session (wheel trigger or cancellation); it must not reach applications.
        consume,
    };

    // Both bounds are inclusive.
    static constexpr double tapDuration = 0.18;
    static constexpr double doubleTapInterval = 0.35;

    explicit HyperKeySession(const HyperKeyConfiguration& configuration) : configuration_(configuration) {}

    const HyperKeyConfiguration& configuration() const { return configuration_; }
    bool isHeld() const { return isHeld_; }
    bool wheelRequested() const { return wheelRequested_; }
    // This hold did something else than a plain tap.
    bool used() const { return used_; }

    // otherModifiers: the physical modifiers held, the source's own excluded; recording: a recorder uses the
    // hyper key as a companion.
    void press(double time, bool mouseButtonDown, ShortcutModifiers otherModifiers, bool recording);
    // True when this release completes a double tap, so the key's own function is to be replayed.
    bool release(double time);
    KeyAction keyDown(std::uint16_t code, bool isRepeat, bool wheelVisible,
                      std::optional<std::uint16_t> cancelKeyCode, bool recording);

    void cancelWheel();
    void usedWheel();
    void interruptTapSequence();
    void reset();

private:
    KeyAction withdraw(KeyAction answer);

    HyperKeyConfiguration configuration_;
    bool isHeld_ = false;
    bool wheelRequested_ = false;
    bool used_ = false;
    double startedAt_ = 0;
    std::optional<double> previousTap_;
    bool cancelled_ = false;
};

} // namespace corvelle
