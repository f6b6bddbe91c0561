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
// the tap's answers are not carried out. What the filter would swallow or rewrite, and how each is made
// harmless here:
// - the hyper key itself: the mapped Caps Lock is F18, which applications ignore (other sources reach them as
//   they are);
// - the virtual modifiers of a chord: held through XTest from the moment the hyper key goes down
//   (rewritesEvents() is false), so the key typed with it reaches the application as that chord; a swallowed
//   key of a chord that is not ours arrives as that chord, which is what the user pressed;
// - the program's own hyper chords: grabbed while the tap runs (reserveChords()), so no application gets
// them;
// - the wheel's keys: the wheel holds the keyboard while it is shown;
// - a pointer event's flags: a click made while the hyper key is held carries the virtual modifiers too,
// which
//   the wheel does not mind and which keeps the next key typed with the hyper key a chord.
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
