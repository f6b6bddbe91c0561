#pragma once

#include "EventTap.h"
#include "X11HeldKeys.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

struct _XCBKeySymbols;

namespace corvelle {

class X11Connection;

// The session's key and pointer events on an X server, observed through XInput2 raw events on the root
// window, and events posted through XTest. X11 lets no client swallow or rewrite another client's event, so
// the tap's answers are not carried out; the filter's effects come about otherwise, and what is left over is
// made harmless:
// - the mapped Caps Lock is F18, which applications ignore;
// - the hyper modifiers are held through XTest from the moment the key goes down (rewritesEvents() is false),
//   so a key typed with it reaches the application as that chord, which is also what a swallowed key of a
//   chord that is not ours would have become;
// - a swallowed wheel key reaches the wheel, which holds the keyboard while it is shown;
// - a key up or pointer event that would have lost the virtual modifiers is preceded by their release only
//   where the filter posts it, so a click made while the hyper key is held may still carry them.
// Events this tap posted itself are not handed to the callback.
class X11EventTap final : public EventTap {
public:
    X11EventTap(std::shared_ptr<X11Connection> connection, std::shared_ptr<X11HeldKeys> held);
    ~X11EventTap() override;

    std::unique_ptr<SessionTap> createSessionTap(std::uint64_t eventMask, Callback callback) override;
    bool mayCreateTapLater() const override;
    bool post(const EventRecord& event, Location location) override;
    bool rewritesEvents() const override { return false; }

    class Tap;

private:
    void keymapChanged();
    bool postModifiers(std::uint64_t flags);
    bool toggleCapsLock();
    void fakeKey(std::uint8_t keycode, bool down);
    std::optional<std::uint8_t> keycodeOf(std::uint32_t keysym);
    // The keys down at the server that this process does not hold.
    std::optional<X11HeldKeys> keysDown();

    std::shared_ptr<X11Connection> connection_;
    std::shared_ptr<X11HeldKeys> held_;
    _XCBKeySymbols* symbols_ = nullptr;
    bool hasExtensions_ = false;
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbEvent_ = 0;
    // Per keycode, the presses and releases posted here that the server has not reported back yet.
    std::array<int, 256> pendingPresses_{};
    std::array<int, 256> pendingReleases_{};
    Tap* tap_ = nullptr;
    // Per modifier (Shift, Control, Alt, Super), the keycodes of its left and right key.
    using KeycodePair = std::pair<std::optional<std::uint8_t>, std::optional<std::uint8_t>>;
    std::optional<std::array<KeycodePair, 4>> modifierKeycodes_;
};

} // namespace corvelle
